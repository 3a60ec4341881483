#pragma once
#include <QtCore/QString>
#include <QtGui/QPixmap>

class ZUL_Animation;

// One interaction state of an animated element: how its movie is found (file-name suffix) or
// made (a picture generator applied to the first frame of the base state's movie), how it ranks
// when several states fit, and what was loaded for it. The element owns the movie.
struct ZUL_AnimatedState {
    // Makes a new picture of the same size from a picture.
    using Generator = QPixmap (*)(const QPixmap& picture);

    QString name;                  // used in messages
    QString suffix;                // appended to the base picture's name before its extension
    unsigned priority = 0;         // the highest fitting priority wins
    bool replaceAfterLoop = false; // the element reselects at the end of each loop of its movie
    Generator generator = nullptr; // none: the state has a movie only from a file of its own
    unsigned baseState = 0;        // the state the generator starts from
    ZUL_Animation* movie = nullptr;  // none, or valid
    QPixmap captionPicture;          // null when missing
};
