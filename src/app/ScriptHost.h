// What a script can do to the running game. Implemented by the game runner; every call happens
// between frames. Operations that can fail return an error message (empty when they succeeded).
#pragma once

#include <string>

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Unscaled seconds since the run started.
    virtual double Now() const = 0;
    // -1 when there is no object at the path, else 0 or 1.
    virtual int ActiveState(const std::string& path) const = 0;
    // A tap at screen pixel (x, y) from the top-left; an error, and no tap, off the screen.
    virtual std::string Tap(double x, double y) = 0;
    virtual void TapCentre() = 0;
    virtual std::string Click(const std::string& path) = 0;
    virtual std::string Type(const std::string& path, const std::string& text) = 0;
    virtual std::string Key(const std::string& name) = 0;
    virtual void SetAutoplay(bool on) = 0;
    // Turns the bot on, playing as the named model from now on ("perfect": without one). The
    // name is one of PlayerModel::BotNames().
    virtual void SetAutoplayModel(const std::string& model) = 0;
    // "PATH active=0|1 text=TEXT", or an error when there is no such object.
    virtual std::string Describe(const std::string& path, std::string& error) const = 0;
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual void Quit() = 0;
};
