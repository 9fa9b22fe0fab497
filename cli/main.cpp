/*
 * Hands the process's arguments to runCli and returns its status.
 */
#include "cli/cli_run.h"

int main(int argc, char** argv) {
  return tonvale::cli::runCli(argc, argv);
}
