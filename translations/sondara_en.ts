<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>main</name>
    <message>
        <source>煤矿钻孔测斜数据处理</source>
        <translation>Borehole survey processing for coal mines</translation>
    </message>
    <message>
        <source>要打开的测量数据文件 (.bhx) 或 JSON 文件</source>
        <translation>Survey file (.bhx) or JSON file to open</translation>
    </message>
</context>
</TS>
