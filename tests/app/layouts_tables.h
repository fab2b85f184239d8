// The control tables of the hand-drawn windows, and texts the program later puts into them.
#pragma once

#include <QString>

#include <span>

namespace layouts {

struct Client {
    const char* window;
    int width, height;
    bool fixed; // Form2 is shown maximized, so its size is only a design size
    const char* title;
};

enum : unsigned {
    Disabled = 1,
    Default = 2,
    Wrap = 4,
    Centre = 8,
    Right = 16,
    Stretched = 32,
    Bold = 64,
    Underline = 128,
    Picture = 256, // a label that only shows a picture
};

struct Control {
    const char* window;
    const char* parent; // nullptr: the window itself
    const char* name;
    const char* kind;
    int x, y, w, h;
    QString caption;
    unsigned state;
};

struct Later {
    const char* window;
    const char* name;
    QString caption;
};

extern const std::span<const Client> clients;
extern const std::span<const Control> controls;
extern const std::span<const Later> later;

} // namespace layouts
