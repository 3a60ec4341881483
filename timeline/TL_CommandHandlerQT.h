#pragma once
#include <QtCore/QObject>

// The timeline as a named command target: a parentless object named "TimeLine", registered with
// the process-wide target list on construction, so that actions naming that target reach it
// whatever widget has the focus. The list forgets it when it is destroyed. GUI thread only.
class TL_CommandHandlerQT : public QObject {
    Q_OBJECT
public:
    TL_CommandHandlerQT();
    TL_CommandHandlerQT(const TL_CommandHandlerQT&) = delete;
    TL_CommandHandlerQT& operator=(const TL_CommandHandlerQT&) = delete;
    ~TL_CommandHandlerQT() override = default;
};
