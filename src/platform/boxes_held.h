#pragma once
// Boxes kept instead of shown, for work that must not wait for the user.
#include "platform/unattended_end.h"

#include <vector>

namespace ruzi {

// While one lives, MsgBox (ui_service.h) shows no box: it keeps the box, in order, and
// answers as its default button would. Work that must not wait for the user (the desktop's
// session save, which the desktop waits for) runs under it, and its caller shows the boxes
// when it may. An unattended end still takes every box first (unattended_end.h).
class BoxesHeld {
public:
    BoxesHeld();
    ~BoxesHeld();
    BoxesHeld(const BoxesHeld&) = delete;
    BoxesHeld& operator=(const BoxesHeld&) = delete;
    const std::vector<UnshownBox>& boxes() const { return boxes_; }
    void keep(const UnshownBox& box) { boxes_.push_back(box); }  // MsgBox's

private:
    std::vector<UnshownBox> boxes_;
    BoxesHeld* outer_;
};

}  // namespace ruzi
