#include "app/WqMain.h"

int main(int argc, char** argv) { return WqMain(argc, argv); }
