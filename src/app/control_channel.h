#pragma once
// The test build's control channel: when the environment variable ZYM_CONTROL names a local
// socket, the program connects to it and takes commands from it, one line each, fields
// separated by tabs; each command gets one answer line, "ok" or "err", a tab and a value.
// Actions (clicks, typing, menus) are carried out from the event loop after the answer, so
// that a modal window they open never holds up the channel; questions are answered at once.
// While the channel is open, message boxes take the answers the channel gave (their default
// answers once those run out; each one is noted) and file dialogs take the answers the
// channel gave ("cancel" once those run out).
//
//   visible <window>                         "1" or "0"
//   caption <window>                         the window's caption
//   capture <window> <png path>              saves a picture of the window
//   click <window> <control> [index]         a click at the middle of the control
//   menu <window> <menu> [index]             the user chooses the menu item
//   type <window> <control> <index> <text>   text typed at the end of a text box
//   key <window> <control> <index> <code> [shift]   a key pressed in the control (a key code
//                                            and the shift state: 1 Shift, 2 Ctrl, 4 Alt)
//   text <window> <control> [index]          what a text box, label or combo shows
//   readonly <window> <control> [index]      "1" when the user may not change its value
//   array <window> <control array>           index=text of each shown member, tab-separated
//   tree <window> <tree>                     key=text of each node, in order
//   node <window> <tree> <key>               a click on the node
//   rows <window> <grid, list or combo>      each row's cells joined by "|", tab-separated
//   row <window> <grid or list> <position>   a click on the row (grids: first column)
//   tab <window> <tab strip> <key>           a click on the tab
//   file-answer <path>                       the answer to the next file dialog
//   answer <number>                          the answer to the next message box
//   messages                                 the message boxes asked so far, tab-separated
//   state                                    database path, folder ID and record ID
//   locks                                    record=owner of each edit lock, tab-separated
//   close <window>                           the window's close box
#include <QString>

// Opens the channel when the environment names one; false when it names one that cannot be
// reached (the program then runs on without it).
bool StartControlChannel();
// One command line's answer; actions are queued on the event loop. For the channel's tests.
QString AnswerControlCommand(const QString& line);
