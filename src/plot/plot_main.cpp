#include "plot/plot.h"

int main(int argc, char** argv) {
  return platrix::PlotMain(argc, argv);
}
