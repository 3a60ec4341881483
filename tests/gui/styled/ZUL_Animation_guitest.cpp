#include "gui/styled/ZUL_Animation.h"

#include "tests/gui/styled/StyledTestFiles.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A movie over an in-memory GIF with its signals counted.
struct Movie {
    Movie(int frames, bool replaceAfterEveryLoop) : bytes(TinyAnimatedGif(frames)), buffer(&bytes) {
        buffer.open(QIODevice::ReadOnly);
        animation = std::make_unique<ZUL_Animation>(&buffer, QByteArray("gif"), nullptr, false, replaceAfterEveryLoop, 100);
        QObject::connect(animation.get(), &ZUL_Animation::LoopFinished, [this] { events.emplace_back("loop"); });
        QObject::connect(animation.get(), &ZUL_Animation::NeedsReplacement, [this] { events.emplace_back("replace"); });
    }
    void Show(std::initializer_list<int> frames) {
        for (int frame : frames) animation->OnFrameChanged(frame);
    }
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<ZUL_Animation> animation;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST(ZUL_Animation, ALoopEndsWhenTheFrameAfterTheLastIsTheFirst) {
    Movie plain(4, false);
    ASSERT_EQ(plain.animation->frameCount(), 4);
    plain.Show({0, 1, 2, 3});
    EXPECT_TRUE(plain.events.empty());
    plain.Show({0});
    EXPECT_EQ(plain.events, Events{"loop"});
    plain.Show({2, 0});  // skipped frames end no loop
    EXPECT_EQ(plain.events, Events{"loop"});

    Movie replacing(4, true);
    replacing.Show({0, 1, 2, 3, 0});
    EXPECT_EQ(replacing.events, (Events{"loop", "replace"}));
}

TEST(ZUL_Animation, AOneFrameMoviePausesAtItsFirstLoopEnd) {
    Movie movie(1, false);
    movie.animation->start();
    ASSERT_EQ(movie.animation->state(), QMovie::Running);
    for (int i = 0; i < 2 && movie.events.empty(); ++i) movie.Show({0});
    EXPECT_EQ(movie.events, Events{"loop"});
    EXPECT_EQ(movie.animation->state(), QMovie::Paused);
}

TEST(ZUL_Animation, AMovieWithoutFramesNeverEndsALoopAndAsksForReplacementAtOnce) {
    ZUL_Animation missing(nullptr, QStringLiteral("/no/such/movie.gif"), false, true, 100);
    int loops = 0;
    int replacements = 0;
    QObject::connect(&missing, &ZUL_Animation::LoopFinished, [&loops] { ++loops; });
    QObject::connect(&missing, &ZUL_Animation::NeedsReplacement, [&replacements] { ++replacements; });
    for (int frame : {0, 1, 0, 0}) missing.OnFrameChanged(frame);
    EXPECT_EQ(loops, 0);
    EXPECT_FALSE(missing.IsRunning());
    missing.ReplaceAtLoopEnd();
    EXPECT_EQ(replacements, 1);
}

TEST(ZUL_Animation, ReplaceAtLoopEndWaitsForTheLoopEndOfARunningMovieAndKeepsAsking) {
    Movie stopped(2, false);
    stopped.animation->ReplaceAtLoopEnd();
    EXPECT_EQ(stopped.events, Events{"replace"});

    Movie running(2, false);
    running.animation->start();
    ASSERT_TRUE(running.animation->IsRunning());
    running.events.clear();
    running.animation->ReplaceAtLoopEnd();
    EXPECT_TRUE(running.events.empty());
    running.Show({0, 1, 0});
    EXPECT_EQ(running.events, (Events{"loop", "replace"}));
    running.Show({1, 0});
    EXPECT_EQ(running.events, (Events{"loop", "replace", "loop", "replace"}));
}

TEST(ZUL_Animation, AFrameChangeDuringALoopEndHandlerIsNeitherHandledNorRecorded) {
    Movie first(4, false);
    Movie second(4, false);
    QObject::connect(first.animation.get(), &ZUL_Animation::LoopFinished,
                     [&second] { second.animation->OnFrameChanged(3); });
    first.Show({0, 1, 2, 3, 0});
    EXPECT_EQ(first.events, Events{"loop"});
    second.Show({0});  // had the 3 been recorded, this would end a loop
    EXPECT_TRUE(second.events.empty());
    second.Show({1, 2, 3, 0});
    EXPECT_EQ(second.events, Events{"loop"});
}

TEST(ZUL_Animation, DetachStopsTheMovieAndDisconnectsItsSignals) {
    Movie movie(2, true);
    movie.animation->start();
    movie.animation->Detach();
    EXPECT_EQ(movie.animation->state(), QMovie::NotRunning);
    movie.Show({0, 1, 0});
    EXPECT_TRUE(movie.events.empty());
}
