#pragma once

// A screen that can be shown and hidden.
class IPanel {
public:
    virtual ~IPanel() = default;
    virtual bool isVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
