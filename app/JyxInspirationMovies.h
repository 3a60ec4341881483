#pragma once
#include "app/JyxCommandTarget.h"
#include "platform/UT_String.h"

#include <cstddef>
#include <functional>
#include <vector>

class JyxWindowHost;
class QWidget;

// The inspiration movies the layout's button plays, one after the other, in an order shuffled once
// per run. Owned by the application; the command target "inspirationMovies".
class JyxInspirationMovies : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "inspirationMovies";

    // Plays the movie at the position of the playlist over the parent; throws what the player
    // throws when the movie cannot be played. The movie player window by default.
    using MoviePlayer =
        std::function<void(const std::vector<UT_String>& playlist, std::size_t position, QWidget* parent)>;

    explicit JyxInspirationMovies(JyxWindowHost& host) : JyxCommandTarget(kObjectName), m_host(host) {}
    JyxInspirationMovies(const JyxInspirationMovies&) = delete;
    JyxInspirationMovies& operator=(const JyxInspirationMovies&) = delete;

    void SetMoviePlayer(MoviePlayer player) { m_moviePlayer = std::move(player); }
    [[nodiscard]] const std::vector<UT_String>& GetInspirationPlaylist() const noexcept { return m_inspirationMovies; }
    [[nodiscard]] std::size_t GetInspirationPosition() const noexcept { return m_inspirationPosition; }

public slots:
    // Plays the next of the inspiration movies; tells the user when there are none.
    void OnZuvezavIdButtonClicked();

private:
    JyxWindowHost& m_host;
    std::vector<UT_String> m_inspirationMovies;
    std::size_t m_inspirationPosition = 0;
    MoviePlayer m_moviePlayer;
};
