#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A file `name` in `dir` that holds `bytes`; its path.
inline QString writtenFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

// A shop's lists as a spreadsheet saves them: the byte-order mark, CRLF, a name with a comma and
// one with quotes quoted, an employee whose department comes further down, a blank row.
// Seventeen entries, every kind among them.
inline QByteArray shopLists()
{
    return "\xEF\xBB\xBF"
           "类型,名称,编号,部门,电话,停用\r\n"
           "员工,王师傅,E01,机修车间,13800000001,\r\n"
           "员工,李会计,,\"财务部, 总部\",0571-1234,否\r\n"
           "员工,赵离职,E03,机修车间,,是\r\n"
           "部门,机修车间,,,,\r\n"
           "部门,\"财务部, 总部\",,,,\r\n"
           ",,,,,\r\n"
           "仓库,配件仓库,,,,\r\n"
           "计量单位,个,01,,,\r\n"
           "计量单位, 升 ,,,,\r\n"
           "单据性质,返修,02,,,\r\n"
           "车名,大众,01,,,\r\n"
           "车型,\"帕萨特\"\"领驭\"\"\",,,,\r\n"
           "颜色,白色,,,,\r\n"
           "车辆类型,小型轿车,,,,\r\n"
           "维修类型,保养,01,,,\r\n"
           "工艺,更换,,,,\r\n"
           "性质,维修,,,,\r\n"
           "回访方式,电话回访,,,,\r\n";
}
