#pragma once

#include <functional>

class SystemObject;
class jqTxt_S;

// A tool box (物品信息) shows the tool it stands for as its code, name and 规格 joined by
// blanks, once a lookup or a typed code found it. Connected after the box's picker, whose value it
// reads.
void showToolDescription(jqTxt_S* box, std::function<SystemObject*()> systemOf);
