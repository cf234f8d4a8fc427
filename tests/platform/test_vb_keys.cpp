/*
 * Checks that VbKeyCode maps each listed Qt key to the numeric code in the table, with Key_Launch0
 * giving 0, and that VbShiftState adds modifier flags into one number.
 */
#include "platform/vb_keys.h"

#include <gtest/gtest.h>

namespace ruzi::test {

TEST(VbKeys, QtKeysMapToTheOldCodes)
{
    const std::pair<int, int> cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Tab, 9},
        {Qt::Key_Left, 37},   {Qt::Key_Down, 40},  {Qt::Key_A, 65},      {Qt::Key_5, 53},
        {Qt::Key_F1, 112},    {Qt::Key_F12, 123},  {Qt::Key_Delete, 46}, {Qt::Key_Launch0, 0},
    };
    for (const auto& [qt, vb] : cases)
        EXPECT_EQ(VbKeyCode(qt), vb) << qt;
}

TEST(VbKeys, ModifiersAddUp)
{
    EXPECT_EQ(VbShiftState(Qt::NoModifier), 0);
    EXPECT_EQ(VbShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    // The keypad flag adds nothing: Control alone already gives 2.
    EXPECT_EQ(VbShiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

}  // namespace ruzi::test
