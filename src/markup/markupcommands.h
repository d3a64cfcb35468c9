#pragma once

#include "kernel/commands.h"

#include <QString>

namespace brelto {

struct WindowControls;

// The markup commands of the Format submenu, the HTML menu and the formatting
// toolbar buttons. Each makes one edit of the document, so one undo takes it back.

void BoldButtonClick(CommandContext& ctx);
void ItalicButtonClick(CommandContext& ctx);
// The underline button and the strike-through button share one handler.
enum class UnderlineSender { UnderlineButton, ToolButton7 };
void UnderlineButtonClick(CommandContext& ctx, UnderlineSender sender);
void Sup1Click(CommandContext& ctx);
void Sub1Click(CommandContext& ctx);
void h11Click(CommandContext& ctx);
void h21Click(CommandContext& ctx);
void h31Click(CommandContext& ctx);
void h41Click(CommandContext& ctx);
void h51Click(CommandContext& ctx);
void h61Click(CommandContext& ctx);
// `tag` of the pressed button: LeftAlign 0, RightAlign 1, ButtonJustify 2, CenterAlign 3.
void AlignButtonClick(CommandContext& ctx, int tag);
void ToolButtonIndentClick(CommandContext& ctx);
// The ordered list comes from ToolButton4 and OrderedList1, the unordered one from
// BulletsButton and bulletlist1.
void BulletsButtonClick(CommandContext& ctx, bool ordered);
void Font3Click(CommandContext& ctx);
void Linebreak1Click(CommandContext& ctx);
void Horizontalline1Click(CommandContext& ctx);
void Script1Click(CommandContext& ctx);
void Color1Click(CommandContext& ctx);
void Link1Click(CommandContext& ctx);

// The texts the commands write, for the commands and their tests.
QString alignOpenTag(int tag);
// The opening span tag of the font command for the toolbar lists' current texts.
QString fontSpanOpenTag(const WindowControls& controls);
// The list that replaces the selected text `selected` (CR LF line ends).
QString listMarkup(const QString& selected, bool ordered);

} // namespace brelto
