/*
 * Leaves everything to startup, whose result is the exit status.
 */
#include "app/startup.hpp"

int main(int argc, char** argv) { return startup(argc, argv); }
