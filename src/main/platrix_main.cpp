/*
 * Hands the command line to RunPlatrix and returns its result as exit status.
 */
#include "main/cli.h"

int main(int argc, char** argv) { return platrix::RunPlatrix(argc, argv); }
