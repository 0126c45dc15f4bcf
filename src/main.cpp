/*
 * Hands the command line to RunVantor and returns its exit code.
 */
#include "frontend/program.h"

int main(int argc, char** argv) {
    return RunVantor(argc, argv);
}
