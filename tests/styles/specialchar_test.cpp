// The special-character dialog: its buttons, the character code of the sample area,
// and where "Sonderzeichen" puts the code.

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "styles/specialchar.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// One dialog serves all rows, so each click must replace the code of the click before, not append
// to it. Captions are told apart by case: "À" and "à" give different entities.
TEST(SpecialChar, Buttons) {
    TFormSpecial d;
    ASSERT_EQ(d.buttonNames().size(), 25);
    struct Case {
        const char16_t* caption;
        const char* entity;
    } cases[] = {
        {u"Ä", "&Auml;"},     {u"ß", "&szlig;"}, {u"À", "&Agrave;"}, // pairs with "à"
        {u"à", "&agrave;"},   {u"&", "&amp;"},   {u"€", "&euro;"},
        {u"Ø", "&Oslash;"}, // the letter, not the empty set
        {u"Space", "&nbsp;"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(d.click(QString::fromUtf16(c.caption), {}));
        EXPECT_EQ(utf8(d.Edit1), c.entity);
    }
    EXPECT_FALSE(d.click(u"Á"_s, {}));
    // A known caption is refused as well when the click carries a value, since these buttons take
    // none.
    EXPECT_FALSE(d.click(u"Ä"_s, u"x"_s));
}

TEST(SpecialChar, CharacterCode) {
    struct Case {
        const char16_t* sample;
        // Both count UTF-16 units. In "a😀b" the emoji fills units 1 and 2 and the "b" is unit 3,
        // so a selection touching either half has to give the one code point 128512.
        int start, length;
        const char* code; // "" : nothing happens
    } cases[] = {
        {u"£ € ‰", 0, 1, "&#163;"},  {u"£ € ‰", 2, 3, "&#8364;"}, // the first character only
        {u"a😀b", 1, 2, "&#128512;"}, {u"a😀b", 1, 1, "&#128512;"}, // the whole code point
        {u"a😀b", 2, 1, "&#128512;"},                              // begun inside the pair
        {u"£ € ‰", 1, 0, ""},                                     // no selection
    };
    for (const Case& c : cases) {
        TFormSpecial d;
        // A marker that shows whether the button wrote anything: without a selection the field
        // must keep it and sCode must stay empty.
        d.Edit1 = u"before"_s;
        ASSERT_TRUE(d.setField(u"SynMemo1"_s, QString::fromUtf16(c.sample)));
        ASSERT_TRUE(d.setField(u"SynMemo1.Sel"_s, u"%1,%2"_s.arg(c.start).arg(c.length)));
        ASSERT_TRUE(d.click(u"BitBtn3"_s, {}));
        EXPECT_EQ(utf8(d.Edit1), *c.code ? c.code : "before");
        EXPECT_EQ(utf8(d.sCode), c.code);
    }
    TFormSpecial d;
    // Refused are a start beyond the sample, a negative length and text that is no number. A start
    // alone is accepted.
    EXPECT_FALSE(d.setField(u"SynMemo1.Sel"_s, u"999"_s));
    EXPECT_FALSE(d.setField(u"SynMemo1.Sel"_s, u"0,-1"_s));
    EXPECT_FALSE(d.setField(u"SynMemo1.Sel"_s, u"x"_s));
    EXPECT_TRUE(d.setField(u"SynMemo1.Sel"_s, u"0"_s));
}

struct SpecialSession {
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    void operator()() {
        CommandContext ctx{editor, ui, app};
        Sonderzeichen1Click(ctx);
    }
};

// OK inserts the trimmed code field at the start of the selection and keeps the selected text. An
// empty field or Close inserts nothing.
TEST(SpecialChar, InsertsInFrontOfTheSelection) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInteraction&)> script;
        const char* text; // the document after, from "abc def" with "def" selected
    } cases[] = {
        {"pound by its code",
         [](ScriptedInteraction& ui) {
             // The sample area is not filled here: its initial text begins with "£", which gives
             // the code 163.
             ui.setField(u"SynMemo1.Sel"_s, u"0,1"_s);
             ui.addClick(u"BitBtn3"_s, {});
         },
         "abc &#163;def"},
        {"typed, trimmed", [](ScriptedInteraction& ui) { ui.setField(u"Edit1"_s, u"  &x; "_s); },
         "abc &x;def"},
        {"empty field", [](ScriptedInteraction&) {}, "abc def"},
        {"code, then Close",
         [](ScriptedInteraction& ui) {
             ui.setField(u"SynMemo1.Sel"_s, u"0,1"_s);
             ui.addClick(u"BitBtn3"_s, {});
             // The button has already put the code into the field, but closing the dialog discards
             // it.
             ui.setCancelDialogs(true);
         },
         "abc def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecialSession run{TextBuffer(u"abc def"_s), {}, {}};
        run.editor.select(4, 3);
        c.script(run.ui);
        run();
        EXPECT_EQ(utf8(run.editor.text()), c.text);
        // The selection is gone either way; the code, when any, stands in front of it.
        EXPECT_EQ(run.editor.selLength(), 0);
        // "abc def" has 7 characters, so the difference is the length of the inserted code. For
        // "&#163;" it is 13 - 7 = 6, and the caret stands at 4 + 6 = 10, right behind the code.
        EXPECT_EQ(run.editor.selStart(), 4 + int(qstrlen(c.text)) - 7);
    }
}

TEST(SpecialChar, SampleAreaKeptCodeFieldEmptied) {
    SpecialSession run{TextBuffer(u""_s), {}, {}};
    run.ui.setField(u"SynMemo1"_s, u"ñ"_s);
    // A lone blank is trimmed to nothing, so OK leaves the document empty.
    run.ui.setField(u"Edit1"_s, u" "_s);
    run();
    EXPECT_EQ(utf8(run.editor.text()), "");
    TFormSpecial& d = run.app.state<TFormSpecial>();
    // The next showing empties the code field and sCode but keeps the sample, so characters the
    // user collected there stay available.
    d.FormShow();
    EXPECT_EQ(utf8(d.SynMemo1), "ñ");
    EXPECT_TRUE(d.Edit1.isEmpty());
    EXPECT_TRUE(d.sCode.isEmpty());
}

} // namespace
} // namespace brelto
