// SPDX-License-Identifier: MIT
// Forms whose construction fails: the drawing window for want of memory,
// inside the control panel's construction, and a form that raises an error.
#include "ControlPanel.h"
#include "Driver.h"
#include "ExpectError.h"
#include "FloatMode.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// The size of the one allocation of this thread to refuse, 0 for none: the
// drawing window is allocated whole, so its size names it once the control
// panel is made, which makes it next; before, Qt's part of a button may be
// as large.
thread_local std::size_t refusedSize = 0;

void RefuseTheNextAllocationOf(std::size_t size) { refusedSize = size; }

}  // namespace

// Where GCC inlines these into their callers it sees free() on memory from
// operator new and warns, though both are the malloc pair below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (size != 0 && size == refusedSize && Control_Panel) {
        refusedSize = 0;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

#pragma GCC diagnostic pop

namespace {

class CreationFailure : public testing::Test {
protected:
    void TearDown() override { Application.Shutdown(); }
};

TEST_F(CreationFailure, WithoutTheDrawingWindowThePanelReportsItComesUpAndItsButtonsLeaveItAlone)
{
    RefuseTheNextAllocationOf(sizeof(TDraw2D));
    driver::MessageBoxAnswer report;
    bool panelShownDuringTheReport = true;
    report.WhileShown = [&] { panelShownDuringTheReport = driver::IsOnScreen(*Control_Panel); };
    Application.CreateForm(Control_Panel);
    driver::ProcessEvents();

    EXPECT_TRUE(report.Answered());
    EXPECT_EQ(report.Text(), std::string(std::bad_alloc().what()));
    EXPECT_FALSE(panelShownDuringTheReport) << "the report comes from inside the panel's construction";
    EXPECT_EQ(Draw2D, nullptr);
    ASSERT_NE(Control_Panel, nullptr);
    EXPECT_TRUE(driver::IsOnScreen(*Control_Panel));
    EXPECT_EQ(Application.MainForm(), Control_Panel);
    EXPECT_TRUE(driver::WaitUntilActive(*Control_Panel));

    driver::Click(*Control_Panel->Button1);
    EXPECT_EQ(Draw2D, nullptr);
    EXPECT_TRUE(driver::IsOnScreen(*Control_Panel));
#if GTEST_HAS_DEATH_TEST
    EXPECT_EXIT(driver::Click(*Control_Panel->Button2), testing::ExitedWithCode(0), "");
#endif
}

class FormThatMayFail : public TForm {
public:
    FormThatMayFail()
    {
        if (failing)
            throw EOverflow();
    }
    static inline bool failing = false;
};

TEST_F(CreationFailure, AFailedConstructionSetsTheReferenceBackToNullAndPassesTheErrorOn)
{
    FormThatMayFail* form = nullptr;
    Application.CreateForm(form);
    FormThatMayFail* const first = form;
    ASSERT_NE(first, nullptr);

    FormThatMayFail::failing = true;
    ExpectError<EOverflow>([&] { Application.CreateForm(form); }, "Floating point overflow");
    FormThatMayFail::failing = false;
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application.MainForm(), first);
}

}  // namespace
