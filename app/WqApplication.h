#pragma once
#include "app/JyxApplication.h"

// The application object of this edition: it starts at the second user level.
class WqApplication : public JyxApplication {
    Q_OBJECT

public:
    static constexpr int kStartLevel = 2;

    WqApplication(int& argc, char** argv);
};
