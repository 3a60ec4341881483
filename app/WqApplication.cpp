#include "app/WqApplication.h"

WqApplication::WqApplication(int& argc, char** argv) : JyxApplication(argc, argv) { SetUserLevel(kStartLevel); }
