#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Control;

// A colour as the layouts give it: either a plain RGB value or one of the desktop's system
// colours, which the view resolves from its own palette.
struct Colour {
    enum class System { None, BtnFace, WindowText, Window };
    System systemColour = System::None; // None: the plain RGB value counts
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;

    static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {System::None, r, g, b};
    }
    static constexpr Colour system(System which) { return {which, 0, 0, 0}; }
};

struct Font {
    std::string name = "MS Sans Serif";
    int height = -11; // negative: character height in pixels at 96 pixels per inch
    bool bold = false;
    Colour colour = Colour::system(Colour::System::WindowText);
    friend bool operator==(const Font&, const Font&) = default;
};

// What changed on a control, so a view can copy just that onto its widget.
enum class ControlProperty {
    Caption,
    Text,
    Visible,
    Enabled,
    Bounds,
    Position,
    Checked,
    Picture,
    Lines,
    Selection,
    RepaintNow,
    Focus,
};

// Every property that is part of a control's state, in the order a new view copies them onto
// its window (its place first, so what follows is drawn where it belongs). RepaintNow and Focus
// are requests, not state, and are left out.
inline constexpr ControlProperty kControlStateProperties[] = {
    ControlProperty::Bounds,  ControlProperty::Visible,   ControlProperty::Enabled,  ControlProperty::Caption,
    ControlProperty::Text,    ControlProperty::Lines,     ControlProperty::Position, ControlProperty::Checked,
    ControlProperty::Picture, ControlProperty::Selection,
};

// The one observer of a control: the view that shows it, if any.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void controlChanged(Control& control, ControlProperty property) = 0;
};

using NotifyEvent = std::function<void(Control& sender)>;

// How a control sits in its parent: at its own bounds, or filling the parent's client area
// (the view keeps it filling when the parent changes size).
enum class Align { None, Client };

// A place in pixels: a window's top-left corner, or a picture's in a client area.
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A node of a form's control tree: name, class, geometry relative to its parent, visibility,
// enabled state, tab order, font, colour and hint. Each control keeps its own state and knows
// nothing of how it is drawn; every change that a view must show is reported to the observer.
class Control {
public:
    explicit Control(std::string className) : className_(std::move(className)) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& className() const { return className_; }

    [[nodiscard]] Control* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    Control& addChild(std::unique_ptr<Control> child);

    // The control of that name anywhere below this one, or nullptr.
    [[nodiscard]] Control* findDescendant(std::string_view name) const;
    // The control of that name and type below this one; throws std::logic_error naming the
    // control when it is missing or of another class (a layout that does not fit its form).
    template <class T> [[nodiscard]] T& descendant(std::string_view name) const {
        auto* found = dynamic_cast<T*>(findDescendant(name));
        if (found == nullptr)
            throw std::logic_error("layout has no control '" + std::string(name) + "' of the expected class");
        return *found;
    }

    [[nodiscard]] int left() const { return left_; }
    [[nodiscard]] int top() const { return top_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int left) { setBounds(left, top_, width_, height_); }
    void setTop(int top) { setBounds(left_, top, width_, height_); }

    [[nodiscard]] Align align() const { return align_; }
    void setAlign(Align align) { align_ = align; }

    [[nodiscard]] bool visible() const { return visible_; }
    virtual void setVisible(bool visible);
    // Visible itself and every parent visible too.
    [[nodiscard]] bool showing() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    [[nodiscard]] int tabOrder() const { return tabOrder_; }
    void setTabOrder(int order) { tabOrder_ = order; }
    [[nodiscard]] bool tabStop() const { return tabStop_; }
    void setTabStop(bool stop) { tabStop_ = stop; }

    [[nodiscard]] const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    [[nodiscard]] const Colour& colour() const { return colour_; }
    void setColour(Colour colour) { colour_ = colour; }

    // A hint comes up after the pointer has rested on the control this long, and goes after
    // this long on show; both front ends keep these times rather than their toolkit's own.
    static constexpr int kHintPauseMs = 500;
    static constexpr int kHintShownMs = 2500;

    [[nodiscard]] const std::string& hint() const { return hint_; }
    void setHint(std::string hint) { hint_ = std::move(hint); }
    [[nodiscard]] bool showHint() const { return showHint_; }
    void setShowHint(bool show) { showHint_ = show; }

    [[nodiscard]] ControlObserver* observer() const { return observer_; }
    void setObserver(ControlObserver* observer) { observer_ = observer; }

protected:
    void notify(ControlProperty property);

private:
    std::string className_;
    std::string name_;
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    Align align_ = Align::None;
    bool visible_ = true;
    bool enabled_ = true;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    Font font_;
    Colour colour_ = Colour::system(Colour::System::BtnFace);
    std::string hint_;
    bool showHint_ = false;
    ControlObserver* observer_ = nullptr;
};

} // namespace velmora
