#include "cont/cont.h"

int main(int argc, char** argv) {
  return platrix::ContMain(argc, argv);
}
