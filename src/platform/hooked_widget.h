#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <functional>

// A widget whose event handlers are plain functions. Each hook gets the event
// and the base class's handler, which it may call or not. Without a hook the
// base handler runs.
template <class Base>
class HookedWidget : public Base {
public:
    template <class Event>
    using BaseHandler = std::function<void(Event*)>;
    template <class Event>
    using Hook = std::function<void(Event*, const BaseHandler<Event>&)>;

    using Base::Base;

    Hook<QPaintEvent> paintHook;
    Hook<QMouseEvent> mouseMoveHook;
    Hook<QMouseEvent> mousePressHook;
    Hook<QMouseEvent> mouseReleaseHook;
    Hook<QKeyEvent> keyPressHook;
    Hook<QEvent> changeHook;
    // Every event, before the handlers above; the base returns whether it
    // took the event.
    std::function<bool(QEvent*, const std::function<bool(QEvent*)>&)> eventHook;

protected:
    bool event(QEvent* event) override
    {
        if (eventHook)
            return eventHook(event, [this](QEvent* e) { return Base::event(e); });
        return Base::event(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        if (paintHook)
            paintHook(event, [this](QPaintEvent* e) { Base::paintEvent(e); });
        else
            Base::paintEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (mouseMoveHook)
            mouseMoveHook(event, [this](QMouseEvent* e) { Base::mouseMoveEvent(e); });
        else
            Base::mouseMoveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (mousePressHook)
            mousePressHook(event, [this](QMouseEvent* e) { Base::mousePressEvent(e); });
        else
            Base::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (mouseReleaseHook)
            mouseReleaseHook(event, [this](QMouseEvent* e) { Base::mouseReleaseEvent(e); });
        else
            Base::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (keyPressHook)
            keyPressHook(event, [this](QKeyEvent* e) { Base::keyPressEvent(e); });
        else
            Base::keyPressEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        if (changeHook)
            changeHook(event, [this](QEvent* e) { Base::changeEvent(e); });
        else
            Base::changeEvent(event);
    }
};
