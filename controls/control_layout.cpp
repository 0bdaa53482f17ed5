// How each kind of control is laid out and drawn in an ImGui frame, and how it
// turns ImGui's input into changes of its live variable.

#include "controls/control_tree.hpp"

#include "common/program_messages.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace controls {
namespace {

constexpr float padSide = 64.0f;    // side of the translation and rotation squares
constexpr float zPadWidth = 28.0f;  // width of the Z strip
constexpr float numberWidth = 80.0f;

Rect lastItemRect()
{
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return {a.x, a.y, b.x, b.y};
}

// Pointer movement of this frame while the last item is held; nothing in the frame
// that activates it, so the pointer's jump onto the control is not taken as a drag.
ImVec2 dragDelta()
{
    if (!ImGui::IsItemActive() || ImGui::IsItemActivated())
        return ImVec2(0, 0);
    return ImGui::GetIO().MouseDelta;
}

void drawPadFrame(const Rect& r)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const bool held = ImGui::IsItemActive();
    const ImU32 fill = ImGui::GetColorU32(held ? ImGuiCol_FrameBgActive
                                               : ImGui::IsItemHovered() ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg);
    draw->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), fill);
    draw->AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), ImGui::GetColorU32(ImGuiCol_Border));
}

void arrow(ImDrawList* draw, ImVec2 from, ImVec2 to, ImU32 colour)
{
    draw->AddLine(from, to, colour, 1.5f);
    const ImVec2 d(to.x - from.x, to.y - from.y);
    const float len = std::max(1.0f, std::sqrt(d.x * d.x + d.y * d.y));
    const ImVec2 u(d.x / len * 5, d.y / len * 5);
    draw->AddTriangleFilled(to, ImVec2(to.x - u.x - u.y, to.y - u.y + u.x), ImVec2(to.x - u.x + u.y, to.y - u.y - u.x),
                            colour);
}

} // namespace

void Panel::layout()
{
    const bool framed = type_ == PANEL_EMBOSSED;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float pad = style.ItemSpacing.x;

    ImGui::BeginGroup();
    if (framed) {
        ImGui::Dummy(ImVec2(0, 0));
        ImGui::Indent(pad);
    }
    if (!label_.empty()) {
        ImGui::TextUnformatted(label_.c_str());
        if (framed) {
            // A title wider than the columns keeps the same margin to the frame.
            ImGui::SameLine(0, 0);
            ImGui::Dummy(ImVec2(pad, 0));
        }
    }
    std::vector<float> bars;  // x of each bar, drawn once the panel's height is known
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Column& column = columns_[i];
        if (i > 0) {
            ImGui::SameLine(0, 2 * pad);
            if (column.bar)
                bars.push_back(ImGui::GetCursorScreenPos().x - pad);
        }
        ImGui::BeginGroup();
        const float left = ImGui::GetCursorPosX();
        float widest = 0;
        for (Control* control : column.controls) {
            const float room = column.width - control->width_;
            if (room > 0 && control->alignment() != ALIGN_LEFT)
                ImGui::SetCursorPosX(left + (control->alignment() == ALIGN_RIGHT ? room : room / 2));
            ImGui::PushID(control);
            ImGui::BeginGroup();
            control->layout();
            ImGui::EndGroup();
            ImGui::PopID();
            control->width_ = ImGui::GetItemRectSize().x;
            widest = std::max(widest, control->width_);
        }
        ImGui::EndGroup();
        column.width = widest;
    }
    if (framed) {
        ImGui::SameLine(0, 0);
        ImGui::Dummy(ImVec2(pad, 0));
        ImGui::Unindent(pad);
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndGroup();
    rect_ = lastItemRect();
    width_ = rect_.x1 - rect_.x0;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const float x : bars)
        draw->AddLine(ImVec2(x, rect_.y0 + pad), ImVec2(x, rect_.y1 - pad), ImGui::GetColorU32(ImGuiCol_Separator));
    if (framed) {
        // Embossed: a dark edge with a light one just inside it.
        draw->AddRect(ImVec2(rect_.x0, rect_.y0), ImVec2(rect_.x1, rect_.y1), IM_COL32(20, 20, 25, 255));
        draw->AddRect(ImVec2(rect_.x0 + 1, rect_.y0 + 1), ImVec2(rect_.x1 - 1, rect_.y1 - 1),
                      IM_COL32(130, 130, 140, 255));
    }
}

void Translation::layout()
{
    const bool xy = type_ == TRANSLATION_XY;
    ImGui::InvisibleButton("pad", ImVec2(xy ? padSide : zPadWidth, padSide));
    rect_ = lastItemRect();
    drawPadFrame(rect_);

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImVec2 c((rect_.x0 + rect_.x1) / 2, (rect_.y0 + rect_.y1) / 2);
    const float r = padSide / 2 - 6;
    arrow(draw, c, ImVec2(c.x, c.y - r), colour);
    arrow(draw, c, ImVec2(c.x, c.y + r), colour);
    if (xy) {
        arrow(draw, c, ImVec2(c.x - r, c.y), colour);
        arrow(draw, c, ImVec2(c.x + r, c.y), colour);
    }

    const ImVec2 d = dragDelta();
    if (d.x != 0 || d.y != 0) {
        // Screen y grows downwards; the translation's y and z grow upwards.
        if (xy) {
            live_[0] += d.x * speed_;
            live_[1] -= d.y * speed_;
        } else {
            live_[0] -= d.y * speed_;
        }
        changed();
    }
    ImGui::TextUnformatted(label_.c_str());
}

void Rotation::apply(const AxisAngle& turn)
{
    composeTurn(live_, turn);
    changed();
}

void Rotation::layout()
{
    ImGui::InvisibleButton("ball", ImVec2(padSide, padSide));
    rect_ = lastItemRect();
    drawPadFrame(rect_);

    const ImVec2 c((rect_.x0 + rect_.x1) / 2, (rect_.y0 + rect_.y1) / 2);
    const float half = padSide / 2;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddCircle(c, half - 4, ImGui::GetColorU32(ImGuiCol_Text), 32);
    // The images of the three axes under the current rotation, seen from the front.
    const ImU32 axisColours[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 200, 60, 255), IM_COL32(80, 120, 255, 255)};
    for (int axis = 0; axis < 3; ++axis) {
        const float* column = live_ + 4 * axis;
        draw->AddLine(c, ImVec2(c.x + column[0] * (half - 6), c.y - column[1] * (half - 6)), axisColours[axis], 2.0f);
    }

    const ImVec2 d = dragDelta();
    if (d.x != 0 || d.y != 0) {
        const ImVec2 p = ImGui::GetIO().MousePos;
        const float x1 = (p.x - c.x) / half, y1 = (c.y - p.y) / half;
        lastTurn_ = trackballTurn(x1 - d.x / half, y1 + d.y / half, x1, y1);
        spinTurn_.angle = 0;
        apply(lastTurn_);
    }
    if (ImGui::IsItemDeactivated()) {
        spinTurn_ = lastTurn_;
        if (spin_ <= 0)
            spinTurn_.angle = 0;
        lastTurn_.angle = 0;
    }
    if (!ImGui::IsItemActive() && spinTurn_.angle != 0) {
        apply(spinTurn_);
        spinTurn_.angle *= std::min(spin_, 1.0f);
        if (std::abs(spinTurn_.angle) < 1e-4f)
            spinTurn_.angle = 0;
    }
    ImGui::TextUnformatted(label_.c_str());
}

void Checkbox::layout()
{
    bool ticked = *live_ != 0;
    if (ImGui::Checkbox(label_.c_str(), &ticked)) {
        *live_ = ticked ? 1 : 0;
        changed();
    }
    rect_ = lastItemRect();
}

void RadioButton::layout()
{
    if (ImGui::RadioButton(label_.c_str(), *live_ == value_) && *live_ != value_) {
        *live_ = value_;
        changed();
    }
    rect_ = lastItemRect();
}

void Button::layout()
{
    if (ImGui::Button(label_.c_str()))
        changed();
    rect_ = lastItemRect();
}

void NumberField::layout()
{
    ImGui::SetNextItemWidth(numberWidth);
    double value = shown_ = binding_->get();
    // Clicking selects the shown number, so what is typed replaces it. A typed number
    // is taken whole, whatever the three decimals shown.
    if (ImGui::InputDouble("##number", &value, 0.0, 0.0, "%.3f",
                           ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll)) {
        binding_->set(value);
        changed();
    }
    rect_ = lastItemRect();
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label_.c_str());
}

void StatusLine::layout()
{
    const bool error = lastMessageIsError();
    if (error)
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 70, 70, 255));
    ImGui::PushTextWrapPos(wrapRight - ImGui::GetWindowPos().x);
    // An empty line keeps the line's room before the first message.
    ImGui::TextUnformatted(lastMessage().empty() ? " " : lastMessage().c_str());
    ImGui::PopTextWrapPos();
    if (error)
        ImGui::PopStyleColor();
    rect_ = lastItemRect();
}

namespace {

// Lets the box's text grow as long as it is typed.
int resizeShown(ImGuiInputTextCallbackData* data)
{
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

} // namespace

void EditText::layout()
{
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label_.c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(boxWidth_);
    const std::size_t held = capacity_ > 0 ? capacity_ - 1 : 0;
    // The program may write the live buffer itself: the box then shows what it wrote.
    if (shown_.compare(0, held, live_) != 0) {
        shown_ = live_;
        replaced_ = true;
    }
    if (replaced_) {
        // The box edits its own copy while it has focus: let it take the new text.
        if (ImGui::GetActiveID() == ImGui::GetID("##text"))
            ImGui::ClearActiveID();
        replaced_ = false;
    }
    const bool entered =
        ImGui::InputText("##text", shown_.data(), shown_.capacity() + 1,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackResize, resizeShown, &shown_);
    shown_.resize(std::strlen(shown_.c_str()));
    const std::size_t n = std::min(shown_.size(), held);
    if (capacity_ > 0 && (std::strncmp(live_, shown_.c_str(), n) != 0 || live_[n] != '\0')) {
        std::memmove(live_, shown_.data(), n);
        live_[n] = '\0';
    }
    rect_ = lastItemRect();
    if (entered)
        enter();
}

} // namespace controls
