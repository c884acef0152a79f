#pragma once

// Owners for the handles the front end makes: each is destroyed exactly once, by whoever holds
// it last. Windows own their child windows too: destroying a parent first leaves its children's
// owners holding handles that are already gone, which they then skip.

#include <windows.h>

#include <utility>

namespace velmora {

class WindowHandle {
public:
    WindowHandle() = default;
    explicit WindowHandle(HWND window) : window_(window) {}
    WindowHandle(WindowHandle&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    WindowHandle& operator=(WindowHandle&& other) noexcept {
        if (this != &other) {
            destroy();
            window_ = std::exchange(other.window_, nullptr);
        }
        return *this;
    }
    ~WindowHandle() { destroy(); }

    [[nodiscard]] HWND get() const { return window_; }

private:
    void destroy() {
        if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
        window_ = nullptr;
    }

    HWND window_ = nullptr;
};

// A GDI object (font, brush, bitmap). It must not be selected into a device context when its
// owner lets it go.
template <class Handle> class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~GdiObject() { reset(); }

    [[nodiscard]] Handle get() const { return handle_; }
    void reset() {
        if (handle_ != nullptr) DeleteObject(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

// A memory device context, deleted with its owner.
class MemoryDc {
public:
    MemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    [[nodiscard]] HDC get() const { return dc_; }

private:
    HDC dc_;
};

} // namespace velmora
