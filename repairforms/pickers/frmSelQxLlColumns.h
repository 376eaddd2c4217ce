#pragma once

#include <QString>

#include <functional>

class clsQxLl;

// Where the fields of a picked parts line stand in the grid of a parts picker (选择维修单,
// 选择配件领用单); -1 where the picker shows no such column. Both pickers turn a marked row into a
// clsQxLl through line(), so the conversion of each field is written once.
struct frmSelQxLlColumns
{
    int 维修单号 = -1;
    int 车牌号码 = -1;
    int 车主 = -1;
    int 领料单号 = -1;
    int 配件编码 = -1;
    int 配件名称 = -1;
    int 配件规格 = -1;
    int 单位 = -1;
    int 未领用数 = -1;
    int 单价 = -1;
    int 说明 = -1;
    int 产品ID = -1;
    int 单据明细ID = -1;
    int ProgID = -1;
    int 单据ID = -1;

    // The line of one grid row, each cell's text given by cell(column).
    clsQxLl line(const std::function<QString(int column)>& cell) const;
};
