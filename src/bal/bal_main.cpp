/*
 * Passes the command line straight to BalMain and returns its result as the exit status.
 */
#include "bal/bal.h"

int main(int argc, char** argv) {
  return platrix::BalMain(argc, argv);
}
