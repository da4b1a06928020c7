<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AcceptanceDialog</name>
    <message>
        <source>终孔左右偏差上限(m)</source>
        <translation>Max. left-right deviation at hole end (m)</translation>
    </message>
    <message>
        <source>终孔上下偏差上限(m)</source>
        <translation>Max. up-down deviation at hole end (m)</translation>
    </message>
    <message>
        <source>终孔总偏差上限(m)</source>
        <translation>Max. total deviation at hole end (m)</translation>
    </message>
    <message>
        <source>孔深不少于设计孔深的(%)</source>
        <translation>Min. hole depth, share of design depth (%)</translation>
    </message>
    <message>
        <source>开孔倾角偏差上限(°)</source>
        <translation>Max. collar inclination deviation (°)</translation>
    </message>
    <message>
        <source>开孔方位偏差上限(°)</source>
        <translation>Max. collar azimuth deviation (°)</translation>
    </message>
    <message>
        <source>验收与抽采设置</source>
        <translation>Acceptance and drainage settings</translation>
    </message>
    <message>
        <source>不检查</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>未设定</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>有效抽采半径(m)</source>
        <translation>Effective drainage radius (m)</translation>
    </message>
    <message>
        <source>每行一个顶点：东坐标,北坐标</source>
        <translation>One vertex per line: easting,northing</translation>
    </message>
    <message>
        <source>控制范围（需抽采的煤层范围）的顶点，按边界顺序，坐标系同孔口坐标</source>
        <translation>Vertices of the control area (the part of the seam to be drained) in boundary order, in the collar coordinates&apos; system</translation>
    </message>
    <message>
        <source>控制范围顶点</source>
        <translation>Control area vertices</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1：应为0到%2之间的数</source>
        <translation>%1: must be a number from 0 to %2</translation>
    </message>
    <message>
        <source>有效抽采半径：应为大于0的数</source>
        <translation>Effective drainage radius: must be a number above 0</translation>
    </message>
    <message>
        <source>控制范围顶点：每行一个“东坐标,北坐标”，至少三个顶点</source>
        <translation>Control area vertices: one &quot;easting,northing&quot; per line, at least three vertices</translation>
    </message>
    <message>
        <source>开孔位置偏差上限(m)</source>
        <translation>Max. collar offset (m)</translation>
    </message>
    <message>
        <source>每行一个钻孔：孔名,设计东坐标,设计北坐标</source>
        <translation>One hole per line: name,design east,design north</translation>
    </message>
    <message>
        <source>设计孔口位置，按孔名与钻孔对应，坐标系同孔口坐标；用于开孔位置偏差的验收</source>
        <translation>Design collar positions, matched to the holes by name, in the collars&apos; coordinate system; used to accept the collar offset</translation>
    </message>
    <message>
        <source>设计孔口坐标</source>
        <translation>Design collars</translation>
    </message>
    <message>
        <source>设计孔口坐标：每行一个“孔名,东坐标,北坐标”，孔名不超过12个字符且不重复</source>
        <translation>Design collars: one &quot;name,east,north&quot; per line, names of at most 12 characters and each once</translation>
    </message>
</context>
<context>
    <name>AcceptanceSheet</name>
    <message>
        <source>终孔左右偏差 ≤ </source>
        <translation>End-of-hole left-right deviation ≤ </translation>
    </message>
    <message>
        <source>终孔上下偏差 ≤ </source>
        <translation>End-of-hole up-down deviation ≤ </translation>
    </message>
    <message>
        <source>终孔总偏差 ≤ </source>
        <translation>End-of-hole total deviation ≤ </translation>
    </message>
    <message>
        <source>孔深 ≥ 设计孔深的 %1%</source>
        <translation>Hole depth ≥ %1% of the design depth</translation>
    </message>
    <message>
        <source>开孔倾角偏差 ≤ %1°</source>
        <translation>Collar inclination deviation ≤ %1°</translation>
    </message>
    <message>
        <source>开孔方位偏差 ≤ %1°</source>
        <translation>Collar azimuth deviation ≤ %1°</translation>
    </message>
    <message>
        <source>开孔位置偏差 ≤ </source>
        <translation>collar offset ≤ </translation>
    </message>
    <message>
        <source>验收标准：未设定</source>
        <translation>Acceptance limits: none set</translation>
    </message>
    <message>
        <source>验收标准：</source>
        <translation>Acceptance limits: </translation>
    </message>
    <message>
        <source>无轨迹数据</source>
        <translation>No trajectory</translation>
    </message>
    <message>
        <source>左右偏差%1超限%2</source>
        <translation>Left-right deviation %1 exceeds %2</translation>
    </message>
    <message>
        <source>上下偏差%1超限%2</source>
        <translation>Up-down deviation %1 exceeds %2</translation>
    </message>
    <message>
        <source>总偏差%1超限%2</source>
        <translation>Total deviation %1 exceeds %2</translation>
    </message>
    <message>
        <source>无设计孔深</source>
        <translation>No design depth</translation>
    </message>
    <message>
        <source>孔深%1不足%2</source>
        <translation>Hole depth %1 short of %2</translation>
    </message>
    <message>
        <source>开孔倾角偏差%1°超限%2°</source>
        <translation>Collar inclination deviation %1° exceeds %2°</translation>
    </message>
    <message>
        <source>开孔方位偏差%1°超限%2°</source>
        <translation>Collar azimuth deviation %1° exceeds %2°</translation>
    </message>
    <message>
        <source>开孔位置偏差%1超限%2</source>
        <translation>collar offset %1 beyond %2</translation>
    </message>
    <message>
        <source>钻孔验收单</source>
        <translation>Hole Acceptance Sheet</translation>
    </message>
    <message>
        <source>控制范围 %1 m²，覆盖 %2 m²（%3%），空白带 %4 处共 %5 m²</source>
        <translation>Control area %1 m², covered %2 m² (%3%), %4 blind zones of %5 m² in all</translation>
    </message>
    <message>
        <source>钻孔名称</source>
        <translation>Hole name</translation>
    </message>
    <message>
        <source>终孔左右偏差(m)</source>
        <translation>End left-right deviation (m)</translation>
    </message>
    <message>
        <source>终孔上下偏差(m)</source>
        <translation>End up-down deviation (m)</translation>
    </message>
    <message>
        <source>终孔总偏差(m)</source>
        <translation>End total deviation (m)</translation>
    </message>
    <message>
        <source>孔深(m)</source>
        <translation>Hole depth (m)</translation>
    </message>
    <message>
        <source>设计孔深(m)</source>
        <translation>Design depth (m)</translation>
    </message>
    <message>
        <source>开孔位置偏差(m)</source>
        <translation>Collar offset (m)</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reasons</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>需补打（重新施工）的钻孔：</source>
        <translation>Holes to be redrilled: </translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>施工单位：                    测量人：                    </source>
        <translation>Contractor:                    Surveyor:                    </translation>
    </message>
    <message>
        <source>验收人：                      日期：                      </source>
        <translation>Accepted by:                   Date:                        </translation>
    </message>
    <message>
        <source>第%1页/共%2页</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>(未分配)</source>
        <translation>(unassigned)</translation>
    </message>
    <message>
        <source>档案</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>默认：%1；或 postgresql://用户@主机:端口/数据库</source>
        <translation>Default: %1; or postgresql://user@host:port/database</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>档案位置</source>
        <translation>Archive location</translation>
    </message>
    <message>
        <source>保存人</source>
        <translation>Saved by</translation>
    </message>
    <message>
        <source>保存日期</source>
        <translation>Saved on</translation>
    </message>
    <message>
        <source>仅有异常测点</source>
        <translation>Only with flagged stations</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>孔号</source>
        <translation>Hole</translation>
    </message>
    <message>
        <source>钻场</source>
        <translation>Drill site</translation>
    </message>
    <message>
        <source>工作面</source>
        <translation>Working face</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>保存时间</source>
        <translation>Saved at</translation>
    </message>
    <message>
        <source>测点</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>孔深</source>
        <translation>Hole depth</translation>
    </message>
    <message>
        <source>异常测点</source>
        <translation>Flagged stations</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存到档案...</source>
        <translation>Save to archive...</translation>
    </message>
    <message>
        <source>历史...</source>
        <translation>History...</translation>
    </message>
    <message>
        <source>导入文件夹...</source>
        <translation>Import folder...</translation>
    </message>
    <message>
        <source>要打开档案中的最新版本吗？（窗口中未保存的修改将丢失）</source>
        <translation>Open the latest revision from the archive? (Unsaved changes in the window will be lost)</translation>
    </message>
    <message>
        <source>正在导入...</source>
        <translation>Importing...</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在导入 %1/%2：%3</source>
        <translation>Importing %1/%2: %3</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>参数改变：</source>
        <translation>Parameters changed: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>坐标系或计算方法改变</source>
        <translation>Coordinate system or method changed</translation>
    </message>
    <message>
        <source>孔深修改的测点：%1 个</source>
        <translation>Stations with changed depth: %1</translation>
    </message>
    <message>
        <source>同步器时钟偏移 %1 秒</source>
        <translation>Depth synchronizer clock shifted by %1 s</translation>
    </message>
    <message>
        <source>原始记录改变</source>
        <translation>Raw records changed</translation>
    </message>
    <message>
        <source>没有改变</source>
        <translation>No changes</translation>
    </message>
    <message>
        <source>第 %1 版 → 第 %2 版
</source>
        <translation>Revision %1 → revision %2
</translation>
    </message>
    <message>
        <source>保存到档案</source>
        <translation>Save to archive</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>钻孔历史</source>
        <translation>Hole history</translation>
    </message>
    <message>
        <source>比较所选两版</source>
        <translation>Compare the two selected revisions</translation>
    </message>
    <message>
        <source>打开所选版本</source>
        <translation>Open the selected revision</translation>
    </message>
    <message>
        <source>导入文件夹</source>
        <translation>Import folder</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>未验收</source>
        <translation>Not judged</translation>
    </message>
    <message>
        <source>全部验收结论</source>
        <translation>Any verdict</translation>
    </message>
    <message>
        <source>验收</source>
        <translation>Acceptance</translation>
    </message>
    <message numerus="yes">
        <source>增加测点 %n 个</source>
        <translation>
            <numerusform>%n station added</numerusform>
            <numerusform>%n stations added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>删除测点 %n 个</source>
        <translation>
            <numerusform>%n station removed</numerusform>
            <numerusform>%n stations removed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ArchiveMessages</name>
    <message>
        <source>档案地址无法识别：“%1”（应为 sqlite:路径 或 postgresql://用户[:密码]@主机:端口/数据库）</source>
        <translation>Archive address not understood: “%1” (expected sqlite:PATH or postgresql://USER[:PASSWORD]@HOST:PORT/DATABASE)</translation>
    </message>
    <message>
        <source>缺少 Qt 数据库驱动 %1（安装 libqt6sql6-sqlite 或 libqt6sql6-psql）</source>
        <translation>The Qt database driver %1 is missing (install libqt6sql6-sqlite or libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>无法连接档案服务器：%1</source>
        <translation>Cannot connect to the archive server: %1</translation>
    </message>
    <message>
        <source>档案服务器拒绝了用户 %1 的密码</source>
        <translation>The archive server refused the password of user %1</translation>
    </message>
    <message>
        <source>无法打开档案数据库：%1</source>
        <translation>Cannot open the archive database: %1</translation>
    </message>
    <message>
        <source>档案尚未建立或版本较旧：请先运行 sondara-cli archive init</source>
        <translation>The archive does not exist yet or is of an older version: run sondara-cli archive init first</translation>
    </message>
    <message>
        <source>档案由较新版本的程序建立（结构版本 %1），本程序无法使用</source>
        <translation>The archive was made by a newer version of the program (schema version %1); this program cannot use it</translation>
    </message>
    <message>
        <source>与档案服务器的连接已断开，本次没有保存任何内容</source>
        <translation>The connection to the archive server was lost; nothing was saved</translation>
    </message>
    <message>
        <source>与档案服务器的连接已断开，本次没有保存任何内容：%1</source>
        <translation>The connection to the archive server was lost; nothing was saved: %1</translation>
    </message>
    <message>
        <source>档案数据库出错：%1</source>
        <translation>Archive database error: %1</translation>
    </message>
    <message>
        <source>档案中钻孔“%1”的记录已损坏，无法读出</source>
        <translation>The archive&apos;s records of hole “%1” are damaged and cannot be read</translation>
    </message>
    <message>
        <source>档案中没有编号为 %1 的钻孔</source>
        <translation>The archive has no hole with id %1</translation>
    </message>
    <message>
        <source>档案中没有编号为 %1 的钻场</source>
        <translation>The archive has no drill site with id %1</translation>
    </message>
    <message>
        <source>钻孔 %1 没有第 %2 版</source>
        <translation>Hole %1 has no revision %2</translation>
    </message>
    <message>
        <source>钻孔“%1”已由 %2 于 %3 保存为第 %4 版（打开的是第 %5 版），没有保存；请打开最新版本后再修改</source>
        <translation>Hole “%1” was saved as revision %4 by %2 at %3 (revision %5 was opened); not saved: open the latest revision and change that</translation>
    </message>
    <message>
        <source>%1：第 %2 个钻孔没有孔号，无法存入档案</source>
        <translation>%1: hole %2 has no name and cannot be archived</translation>
    </message>
    <message>
        <source>%1：钻孔“%2”出现不止一次，无法存入档案</source>
        <translation>%1: hole “%2” appears more than once and cannot be archived</translation>
    </message>
    <message>
        <source>%1：没有钻孔可存入档案</source>
        <translation>%1: no holes to archive</translation>
    </message>
    <message>
        <source>档案</source>
        <translation>Archive</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>软件声明</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Sondara，2.4 版</source>
        <translation>Sondara, version 2.4</translation>
    </message>
    <message>
        <source>Sondara 开发组 · 煤矿钻孔测斜数据处理</source>
        <translation>The Sondara developers · borehole survey processing for coal mines</translation>
    </message>
</context>
<context>
    <name>CComSetDlg</name>
    <message>
        <source>通信端口设置</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>端口号，或设备路径（如 /dev/ttyUSB0）</source>
        <translation>Port number, or device path (such as /dev/ttyUSB0)</translation>
    </message>
    <message>
        <source>请选择端口号</source>
        <translation>Choose the port number</translation>
    </message>
    <message>
        <source>确定并连接</source>
        <translation>OK and connect</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请输入一个整数。</source>
        <translation>Please enter a whole number.</translation>
    </message>
    <message>
        <source>打开串口失败</source>
        <translation>Could not open the serial port</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>探管连接测试
连接</source>
        <translation>Test the connection to the probe
Connect</translation>
    </message>
    <message>
        <source>读取探管数据
历史数据</source>
        <translation>Download the probe&apos;s records
History</translation>
    </message>
    <message>
        <source>清空探管数据
清空探管数据</source>
        <translation>Clear the probe&apos;s memory
Clear probe data</translation>
    </message>
    <message>
        <source>同步器连接测试
连接测试</source>
        <translation>Test the connection to the depth synchronizer
Connection test</translation>
    </message>
    <message>
        <source>读取同步器数据
历史数据</source>
        <translation>Download the depth synchronizer&apos;s records
History</translation>
    </message>
    <message>
        <source>清空同步器数据
清空同步器数据</source>
        <translation>Clear the depth synchronizer&apos;s memory
Clear synchronizer data</translation>
    </message>
    <message>
        <source>钻孔参数设置
参数设置</source>
        <translation>Set the hole parameters
Hole parameters</translation>
    </message>
    <message>
        <source>连接串口</source>
        <translation>Connect the serial port</translation>
    </message>
    <message>
        <source>停止正在进行的读取，保留已收到的记录
停止读取</source>
        <translation>Stop the download under way and keep the records received
Stop download</translation>
    </message>
    <message>
        <source>探管时钟校准
时钟校准</source>
        <translation>Set the probe&apos;s clock
Set clock</translation>
    </message>
    <message>
        <source>同步器时间校准
时间校准</source>
        <translation>Set the depth synchronizer&apos;s clock
Set clock</translation>
    </message>
    <message>
        <source>显示钻孔轨迹
轨迹计算</source>
        <translation>Show the hole trajectories
Trajectory</translation>
    </message>
    <message>
        <source>显示全部数据
全部数据</source>
        <translation>Show all data
All data</translation>
    </message>
    <message>
        <source>显示采样数据
采样数据</source>
        <translation>Show the sampled data
Sampled data</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>打开Json文件</source>
        <translation>Open JSON file</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>档案...</source>
        <translation>Archive...</translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>打印预览(&amp;V)</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>打印设置(&amp;R)...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>最近的文件</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>通信端口设置</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>选择通信端口</source>
        <translation>Choose port</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>探管</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>连接测试</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>时钟校准</source>
        <translation>Set clock</translation>
    </message>
    <message>
        <source>读取历史数据</source>
        <translation>Download history</translation>
    </message>
    <message>
        <source>实时数据输出</source>
        <translation>Live data</translation>
    </message>
    <message>
        <source>清空探管数据</source>
        <translation>Clear probe data</translation>
    </message>
    <message>
        <source>同步器</source>
        <translation>Depth synchronizer</translation>
    </message>
    <message>
        <source>清空历史数据</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>数据处理</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>钻孔参数输入</source>
        <translation>Hole parameters</translation>
    </message>
    <message>
        <source>轨迹计算</source>
        <translation>Trajectory</translation>
    </message>
    <message>
        <source>验收与抽采设置</source>
        <translation>Acceptance and drainage settings</translation>
    </message>
    <message>
        <source>导出验收单...</source>
        <translation>Export acceptance sheet...</translation>
    </message>
    <message>
        <source>导出地质建模表格(CSV)...</source>
        <translation>Export geological modelling tables (CSV)...</translation>
    </message>
    <message>
        <source>打印成果报告...</source>
        <translation>Print results report...</translation>
    </message>
    <message>
        <source>质量检查设置...</source>
        <translation>Quality check settings...</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>工具栏和停靠窗口(&amp;T)</source>
        <translation>&amp;Toolbars and panes</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status bar</translation>
    </message>
    <message>
        <source>显示全部数据</source>
        <translation>Show all data</translation>
    </message>
    <message>
        <source>显示采样数据</source>
        <translation>Show sampled data</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使用说明(&amp;M)</source>
        <translation>User &amp;guide</translation>
    </message>
    <message>
        <source>关于 Sondara(&amp;A)...</source>
        <translation>&amp;About Sondara...</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>钻孔成果</source>
        <translation>Hole results</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>查找钻孔</source>
        <translation>Find hole</translation>
    </message>
    <message>
        <source>已找到钻孔 %1</source>
        <translation>Found hole %1</translation>
    </message>
    <message>
        <source>没有名称含“%1”的钻孔</source>
        <translation>No hole name contains &quot;%1&quot;</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>程序准备就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>停止读取</source>
        <translation>Stop download</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;Excel 工作簿 (*.xlsx)</source>
        <translation>PDF (*.pdf);;Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>验收单.pdf</source>
        <translation>acceptance.pdf</translation>
    </message>
    <message>
        <source>导出验收单</source>
        <translation>Export acceptance sheet</translation>
    </message>
    <message>
        <source>验收单</source>
        <translation>Acceptance</translation>
    </message>
    <message>
        <source>无法写入验收单：</source>
        <translation>Could not write the acceptance sheet: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>地质建模表格 (*.csv)</source>
        <translation>Geological modelling tables (*.csv)</translation>
    </message>
    <message>
        <source>导出地质建模表格（collar.csv、survey.csv、lithology.csv）</source>
        <translation>Export geological modelling tables (collar.csv, survey.csv, lithology.csv)</translation>
    </message>
    <message>
        <source>无法写入地质建模表格：</source>
        <translation>Could not write the geological modelling tables: </translation>
    </message>
    <message>
        <source>当前数据尚未保存，是否保存？</source>
        <translation>The current data is not saved. Save it?</translation>
    </message>
    <message>
        <source>伪终端</source>
        <translation>pseudo-terminal</translation>
    </message>
    <message>
        <source>未找到有效串口</source>
        <translation>No serial port found</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>断开连接 %1</source>
        <translation>Disconnect %1</translation>
    </message>
    <message>
        <source>串口%1已打开</source>
        <translation>Port %1 open</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>（无设备）</source>
        <translation>(no device)</translation>
    </message>
    <message>
        <source>已打开一个测量。
“是”为这次读取新建测量，“否”把读取的数据加入当前测量。</source>
        <translation>A survey is open.
&quot;Yes&quot; starts a new survey for this download, &quot;No&quot; adds the downloaded data to the open survey.</translation>
    </message>
    <message>
        <source>上次读取的%1数据缺少%2条记录。
“是”只补读缺少的记录，“否”重新读取全部记录。</source>
        <translation>The last %1 download is missing %2 records.
&quot;Yes&quot; fetches only the missing records, &quot;No&quot; downloads all records again.</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>语言的选择在下次启动程序时生效。</source>
        <translation>The language chosen takes effect the next time the program starts.</translation>
    </message>
    <message>
        <source>测量信息...</source>
        <translation>Survey information...</translation>
    </message>
    <message>
        <source>撤销 %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>重做 %1</source>
        <translation>Redo %1</translation>
    </message>
</context>
<context>
    <name>CRealTimeDlg</name>
    <message>
        <source>探管实时数据</source>
        <translation>Probe live data</translation>
    </message>
    <message>
        <source>方位角</source>
        <translation>Azimuth</translation>
    </message>
    <message>
        <source>倾角</source>
        <translation>Inclination</translation>
    </message>
    <message>
        <source>地磁倾角</source>
        <translation>Magnetic dip</translation>
    </message>
    <message>
        <source>总加速度</source>
        <translation>Total gravity</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>总磁场</source>
        <translation>Total field</translation>
    </message>
    <message>
        <source>电压</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>CRtcSetDlg</name>
    <message>
        <source>时钟校准</source>
        <translation>Set clock</translation>
    </message>
    <message>
        <source>校准时钟</source>
        <translation>Set clock</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>in step</translation>
    </message>
    <message>
        <source>快 %1 秒</source>
        <translation>%1 s fast</translation>
    </message>
    <message>
        <source>慢 %1 秒</source>
        <translation>%1 s slow</translation>
    </message>
    <message>
        <source>仪器时钟</source>
        <translation>Instrument clock</translation>
    </message>
    <message>
        <source>相差</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>探管</source>
        <translation>probe</translation>
    </message>
    <message>
        <source>同步器</source>
        <translation>depth synchronizer</translation>
    </message>
    <message>
        <source>%1时钟</source>
        <translation>Clock of the %1</translation>
    </message>
    <message>
        <source>将%1的时钟校准为电脑当前时间？</source>
        <translation>Set the clock of the %1 to the PC&apos;s time now?</translation>
    </message>
    <message>
        <source>%1时钟比电脑%2。</source>
        <translation>The clock of the %1 is %2 against the PC.</translation>
    </message>
    <message>
        <source>已向%1发送校准命令，等待仪器时钟回复…</source>
        <translation>Clock setting sent to the %1; waiting for its clock to answer…</translation>
    </message>
    <message>
        <source>%1时钟已校准：校准前比电脑%2，现在%3。</source>
        <translation>Clock of the %1 set: it was %2 against the PC, now %3.</translation>
    </message>
</context>
<context>
    <name>CTiltoraView</name>
    <message>
        <source>剪切(&amp;T)	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>复制(&amp;C)	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>撤销(&amp;U)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>重做(&amp;R)	Ctrl+Y</source>
        <translation>&amp;Redo	Ctrl+Y</translation>
    </message>
    <message>
        <source>恢复计算孔深</source>
        <translation>Restore computed depth</translation>
    </message>
    <message>
        <source>撤销(&amp;U) %1	Ctrl+Z</source>
        <translation>&amp;Undo %1	Ctrl+Z</translation>
    </message>
    <message>
        <source>重做(&amp;R) %1	Ctrl+Y</source>
        <translation>&amp;Redo %1	Ctrl+Y</translation>
    </message>
</context>
<context>
    <name>CWellSetDlg</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>钻孔名称</source>
        <translation>Hole name</translation>
    </message>
    <message>
        <source>钻杆长度(m)</source>
        <translation>Rod length (m)</translation>
    </message>
    <message>
        <source>设计倾角(°)</source>
        <translation>Design inclination (°)</translation>
    </message>
    <message>
        <source>设计坐标方位(°)</source>
        <translation>Design grid azimuth (°)</translation>
    </message>
    <message>
        <source>设计孔深(m)</source>
        <translation>Design depth (m)</translation>
    </message>
    <message>
        <source>收敛角(°)</source>
        <translation>Grid convergence (°)</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>invalid</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>%1：只能含数字、小数点、负号和空格</source>
        <translation>%1: only digits, a decimal point, a minus sign and spaces</translation>
    </message>
    <message>
        <source>必须大于%1且不超过%2</source>
        <translation>must be above %1 and at most %2</translation>
    </message>
    <message>
        <source>应在±%1以内</source>
        <translation>must be within ±%1</translation>
    </message>
    <message>
        <source>应在%1到%2之间</source>
        <translation>must be from %1 to %2</translation>
    </message>
    <message>
        <source>矿孔参数设置</source>
        <translation>Hole parameters</translation>
    </message>
    <message>
        <source>保  存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>上移↑</source>
        <translation>Up ↑</translation>
    </message>
    <message>
        <source>下移↓</source>
        <translation>Down ↓</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>添  加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>孔口坐标E0、N0所在的坐标系。选高斯-克吕格投影带时，各孔按孔口的子午线收敛角把真方位转为坐标方位：坐标方位 = 磁方位 − 磁偏角 − 收敛角</source>
        <translation>The coordinate system of the collar coordinates E0, N0. With a Gauss-Krüger zone, each hole&apos;s true azimuths become grid azimuths by the grid convergence at its collar: grid azimuth = magnetic azimuth − declination − grid convergence</translation>
    </message>
    <message>
        <source>均角法</source>
        <translation>Average angle</translation>
    </message>
    <message>
        <source>最小曲率法</source>
        <translation>Minimum curvature</translation>
    </message>
    <message>
        <source>西磁偏角(°)：西偏为正，东偏为负；真方位 = 磁方位 − 磁偏角</source>
        <translation>Declination (°): west positive, east negative; true azimuth = magnetic azimuth − declination</translation>
    </message>
    <message>
        <source>注：X0,Y0,Z0: 首个测点在钻孔坐标系中的坐标</source>
        <translation>Note: X0,Y0,Z0: the first station&apos;s coordinates in the hole&apos;s own system</translation>
    </message>
    <message>
        <source>E0,N0,D0: 首个测点在地理坐标系中的坐标</source>
        <translation>E0,N0,D0: the first station&apos;s coordinates in the geographic system</translation>
    </message>
    <message>
        <source>坐标系</source>
        <translation>Coordinate system</translation>
    </message>
    <message>
        <source>计算方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>磁偏角</source>
        <translation>Declination</translation>
    </message>
    <message>
        <source>设计方位角，在所选坐标系中量取（独立坐标系即真方位）</source>
        <translation>Design azimuth, measured in the chosen coordinate system (true azimuth in a local grid)</translation>
    </message>
    <message>
        <source>独立坐标系（无收敛角）</source>
        <translation>Local grid (no grid convergence)</translation>
    </message>
    <message>
        <source>CGCS2000 3°带 %1带（加带号）</source>
        <translation>CGCS2000 3° zone %1 (with zone prefix)</translation>
    </message>
    <message>
        <source>CGCS2000 3°带 中央经线%1°E（不加带号）</source>
        <translation>CGCS2000 3° zone, central meridian %1°E (no zone prefix)</translation>
    </message>
    <message>
        <source>CGCS2000 6°带 %1带（加带号）</source>
        <translation>CGCS2000 6° zone %1 (with zone prefix)</translation>
    </message>
    <message>
        <source>CGCS2000 6°带 中央经线%1°E（不加带号）</source>
        <translation>CGCS2000 6° zone, central meridian %1°E (no zone prefix)</translation>
    </message>
    <message>
        <source>孔%1</source>
        <translation>Hole %1</translation>
    </message>
    <message>
        <source>第%1行 </source>
        <translation>Row %1: </translation>
    </message>
    <message>
        <source>钻孔名称：不能为空</source>
        <translation>Hole name: must not be empty</translation>
    </message>
    <message>
        <source>钻孔名称：最多%1个字符</source>
        <translation>Hole name: at most %1 characters</translation>
    </message>
    <message>
        <source>钻孔名称：与第%1行重复</source>
        <translation>Hole name: same as row %1</translation>
    </message>
    <message>
        <source>%1：</source>
        <translation>%1: </translation>
    </message>
    <message>
        <source>，保存时只取开头的数字</source>
        <translation>; saving keeps only the leading number</translation>
    </message>
    <message>
        <source>%1：不是有效的数字</source>
        <translation>%1: not a valid number</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>孔口不在所选坐标系的有效范围内（带号或坐标有误？）</source>
        <translation>The collar lies outside the chosen coordinate system&apos;s area (wrong zone or coordinates?)</translation>
    </message>
    <message>
        <source>坐标系无法识别</source>
        <translation>Unknown coordinate system</translation>
    </message>
    <message>
        <source>磁偏角：只能含数字、小数点、负号和空格，保存时只取开头的数字</source>
        <translation>Declination: only digits, a decimal point, a minus sign and spaces; saving keeps only the leading number</translation>
    </message>
    <message>
        <source>磁偏角：</source>
        <translation>Declination: </translation>
    </message>
    <message>
        <source>数据已更改，是否保存？</source>
        <translation>The data has changed. Save it?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>钻孔名称不能为空</source>
        <translation>The hole name must not be empty</translation>
    </message>
    <message>
        <source>钻孔名称不能超过12个字符</source>
        <translation>The hole name must not exceed 12 characters</translation>
    </message>
    <message>
        <source>输入数据不合法</source>
        <translation>Invalid input</translation>
    </message>
    <message>
        <source>孔口坐标E0、N0：%1</source>
        <translation>Collar coordinates E0, N0: %1</translation>
    </message>
    <message>
        <source>钻孔名称重复</source>
        <translation>Duplicate hole name</translation>
    </message>
    <message numerus="yes">
        <source>已为%n个没有参数的钻孔建议了参数行，请核对后保存</source>
        <translation>
            <numerusform>Proposed a parameter row for %n hole without parameters: check it, then save</numerusform>
            <numerusform>Proposed parameter rows for %n holes without parameters: check them, then save</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>未知的选项“%1”</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>测斜档案：init 建立（或升级）档案；import 将每个文件的钻孔存为新版本
      （在钻场内按名称查找，--site 默认为文件名），打印编号、名称和版本；
      list、export（一个钻孔 hN，或一个钻场 sN 的全部钻孔）和 history；
      比 --base 新的版本阻挡时退出码为 4</source>
        <translation>the survey archive: init makes (or migrates) it; import stores each file&apos;s holes as new revisions
      (found by name within the drill site, --site by default the file&apos;s name), printing id, name
      and revision; list, export (a hole, hN, or every hole of a drill site, sN) and history;
      exit 4 when a newer revision than --base stands in the way</translation>
    </message>
    <message>
        <source>多余的参数“%1”</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>必须给出 --port 和 -o</source>
        <translation>--port and -o are required</translation>
    </message>
    <message>
        <source>必须给出 --port</source>
        <translation>--port is required</translation>
    </message>
    <message>
        <source>“%1”既不是 COMn 也不是设备路径</source>
        <translation>&apos;%1&apos; is neither COMn nor a device path</translation>
    </message>
    <message>
        <source>打开串口失败: %1</source>
        <translation>Cannot open the serial port: %1</translation>
    </message>
    <message>
        <source>收到信号 %1，已停止</source>
        <translation>stopped by signal %1</translation>
    </message>
    <message>
        <source>超时，无返回数据</source>
        <translation>Timed out: no data came back</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>探管</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>同步器</source>
        <translation>Depth synchronizer</translation>
    </message>
    <message>
        <source>%1: 补读缺少的 %2 条记录</source>
        <translation>%1: reading the %2 missing records again</translation>
    </message>
    <message>
        <source>探管记录 %1 条，同步器记录 %2 条，%3 个孔 -&gt; %4</source>
        <translation>%1 probe records, %2 depth synchronizer records, %3 holes -&gt; %4</translation>
    </message>
    <message>
        <source>探管没有数据：只保存了另一台仪器的记录</source>
        <translation>The probe sent no data: only the other instrument&apos;s records are saved</translation>
    </message>
    <message>
        <source>同步器没有数据：只保存了另一台仪器的记录</source>
        <translation>The depth synchronizer sent no data: only the other instrument&apos;s records are saved</translation>
    </message>
    <message>
        <source>test 须且只须给出 --probe 和 --sync 之一</source>
        <translation>test takes exactly one of --probe and --sync</translation>
    </message>
    <message>
        <source>  （不存在：没有 COM 链接）</source>
        <translation>  (absent: no COM links)</translation>
    </message>
    <message>
        <source>  （已忽略：不是文件夹）</source>
        <translation>  (ignored: not a directory)</translation>
    </message>
    <message>
        <source>  （已忽略：属于其他用户，他可以把 COM 端口指向任何设备）</source>
        <translation>  (ignored: owned by another user, who could point a COM port anywhere)</translation>
    </message>
    <message>
        <source>  （已忽略：同组或其他用户可以写入；执行 chmod go-w 后才使用其中的链接）</source>
        <translation>  (ignored: group or others may write it; chmod go-w to use its links)</translation>
    </message>
    <message>
        <source>串口%1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>ports 不带参数</source>
        <translation>ports takes no arguments</translation>
    </message>
    <message>
        <source>端口文件夹：%1</source>
        <translation>port folder: %1</translation>
    </message>
    <message>
        <source>  （链接）</source>
        <translation>  (link)</translation>
    </message>
    <message>
        <source>  （不存在）</source>
        <translation>  (absent)</translation>
    </message>
    <message>
        <source>下载探管（先标定表，后历史数据）和/或同步器（都未指定时两者都下载），
      两者都有时组成钻孔，保存测斜数据；进度写到标准错误。
      PORT 为 COMn（见 ports）或设备路径。退出码 0：宣布的记录全部收到；
      2：有记录缺少或未确认（在标准错误中列出；已收到的会保存），或两台仪器都
      下载时其中一台没有回应或其标定表无法确认（在标准错误中说明；另一台的记录
      会保存）；3：线路断开（已收到的会保存）；1：超时或没有串口（不写任何文件）。
      --retries N 最多再请求 N 次，只补读缺少的记录</source>
        <translation>downloads the probe (calibration, then history) and/or the depth synchronizer (both when neither
      is named), assembles the holes when both are present, saves the survey; progress to stderr.
      PORT is COMn (see ports) or a device path. Exit 0: every announced record arrived;
      2: records are missing or unconfirmed (named on stderr; what arrived is saved), or with
      both instruments asked one did not answer or its calibration table could not be
      confirmed (named on stderr; the other&apos;s records are saved);
      3: the line was lost (what arrived is saved); 1: a time-out or no port (nothing is written).
      --retries N asks up to N more times for only the missing records</translation>
    </message>
    <message>
        <source>打印仪器对连接测试的回复</source>
        <translation>prints the instrument&apos;s answer to the connection test</translation>
    </message>
    <message>
        <source>COM1 至 COM29（串口1 至 串口29）各自对应的设备</source>
        <translation>which device each of COM1 to COM29 (Port 1 to Port 29) is</translation>
    </message>
    <message>
        <source>%1 后缺少值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--hole 应为从 0 起数的孔号，而不是“%1”</source>
        <translation>--hole takes a hole number counted from 0, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--size 应为 宽x高，各在 1 至 10000 像素之间，而不是“%1”</source>
        <translation>--size takes WIDTHxHEIGHT between 1 and 10000 pixels, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>需要 IN.bhx 和 -o OUT</source>
        <translation>needs IN.bhx and -o OUT</translation>
    </message>
    <message>
        <source>--mode 应为 deviation 或 3d，而不是“%1”</source>
        <translation>--mode is deviation or 3d, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>无法读取 %1</source>
        <translation>cannot read %1</translation>
    </message>
    <message>
        <source>钻孔 %1 不存在（文件中有 %2 个钻孔，从 0 起数）</source>
        <translation>hole %1 does not exist (the file has %2 holes, counted from 0)</translation>
    </message>
    <message>
        <source>钻孔 %1 没有测点</source>
        <translation>hole %1 has no stations</translation>
    </message>
    <message>
        <source>钻孔 %1 没有测点：%2</source>
        <translation>hole %1 has no stations: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>--resolution 应为 72 至 4800 之间的每英寸点数，而不是“%1”</source>
        <translation>--resolution takes dots per inch from 72 to 4800, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>需要 IN.bhx 和 -o OUT.pdf</source>
        <translation>needs IN.bhx and -o OUT.pdf</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>cannot write %1</translation>
    </message>
    <message>
        <source>如绘图窗口一样绘制钻孔 N（从 0 起数）：偏差曲线或三维图</source>
        <translation>draws hole N (counted from 0) as the plot window does: deviation charts or the 3D drawing</translation>
    </message>
    <message>
        <source>将测斜报表打印为 PDF（A4，未指定时 600 dpi；任何分辨率下页面相同）；
      --results 改为打印成果报告（钻场汇总页，然后是各孔的计算测点）</source>
        <translation>prints the survey report to a PDF (A4, 600 dpi unless given; the same page at any resolution);
      --results prints the results report instead (site page, then each hole&apos;s computed stations)</translation>
    </message>
    <message>
        <source>已写入 %1 / %2 个测点</source>
        <translation>%1 / %2 stations written</translation>
    </message>
    <message>
        <source>无法将表格写入 %1</source>
        <translation>cannot write the tables into %1</translation>
    </message>
    <message>
        <source>如“打开Json文件”一样导入 JSON 测斜数据（组成钻孔并计算），然后保存；
      OUT.xlsx 或 OUT.xls 则导出为 Excel 工作表</source>
        <translation>imports a JSON survey as “Open JSON file” does (holes assembled and computed), then saves it;
      OUT.xlsx or OUT.xls exports to Excel instead</translation>
    </message>
    <message>
        <source>如“打开”一样打开数据文件，多个文件按顺序合并，然后保存结果
      （任一输入文件损坏或无法读取时命令失败，不写入任何文件）</source>
        <translation>opens survey data files as “Open” does, merging several in order, then saves the result
      (a damaged or unreadable input fails the command and nothing is written)</translation>
    </message>
    <message>
        <source>如“保存”一样以 Excel 文件名保存：每个有名称的钻孔一个工作表，然后是“初始参数”
      （.xls 文件名也写入 .xlsx 工作簿）；带 --csv 时将地质软件用的钻孔表格
      （collar.csv、survey.csv、lithology.csv）写入 FOLDER</source>
        <translation>saves under an Excel name as Save does: one worksheet per named hole, then “Parameters”
      (an .xls name also gets an .xlsx workbook); with --csv, the drillhole tables for geology
      software (collar.csv, survey.csv, lithology.csv) into FOLDER</translation>
    </message>
    <message>
        <source>如“轨迹计算”：计算孔深和轨迹，然后写出群组图交换文件
      （使用本机字符集；不带 -o 时写到固定位置 $XDG_CACHE_HOME/sondara/gpv.txt）</source>
        <translation>as “Trajectory”: runs the depth and trajectory passes, then writes the group-plot exchange file
      (in the locale&apos;s code set; without -o to the fixed path, $XDG_CACHE_HOME/sondara/gpv.txt)</translation>
    </message>
    <message>
        <source>以 JSON 格式在标准输出打印全部数据：每条记录、参数、钻孔及其拒算原因
      （读取测斜数据的命令都可用一个 .json 测斜数据文件代替 .bhx 文件）</source>
        <translation>prints the whole store as JSON on stdout: every record, parameters, holes and why a hole was refused
      (every command that reads a survey also takes one .json survey in place of .bhx files)</translation>
    </message>
    <message>
        <source>%1：无法读取</source>
        <translation>%1: cannot be read</translation>
    </message>
    <message>
        <source>%1：不是 JSON</source>
        <translation>%1: not JSON</translation>
    </message>
    <message>
        <source>%1：不是由限值组成的 JSON 对象</source>
        <translation>%1: not a JSON object of limits</translation>
    </message>
    <message>
        <source>%1：未知的限值“%2”（maxLeftRight、maxUpDown、maxTotal、minDepthFraction、maxCollarInclination、maxCollarAzimuth、maxCollarOffset、designCollars）</source>
        <translation>%1: unknown limit &quot;%2&quot; (maxLeftRight, maxUpDown, maxTotal, minDepthFraction, maxCollarInclination, maxCollarAzimuth, maxCollarOffset, designCollars)</translation>
    </message>
    <message>
        <source>%1：“%2”不是数字</source>
        <translation>%1: &quot;%2&quot; is not a number</translation>
    </message>
    <message>
        <source>%1：“%2”超出范围</source>
        <translation>%1: &quot;%2&quot; is out of range</translation>
    </message>
    <message>
        <source>钻孔</source>
        <translation>hole</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>verdict</translation>
    </message>
    <message>
        <source>左右</source>
        <translation>LR</translation>
    </message>
    <message>
        <source>上下</source>
        <translation>UD</translation>
    </message>
    <message>
        <source>总偏差</source>
        <translation>total</translation>
    </message>
    <message>
        <source>孔深</source>
        <translation>depth</translation>
    </message>
    <message>
        <source>设计孔深</source>
        <translation>design</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>reasons</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>fail</translation>
    </message>
    <message>
        <source>验收单</source>
        <translation>Acceptance</translation>
    </message>
    <message>
        <source>验收单只能写成 .pdf 或 .xlsx</source>
        <translation>the acceptance sheet is written as .pdf or .xlsx</translation>
    </message>
    <message>
        <source>抽采半径必须大于 0（--radius）</source>
        <translation>the drainage radius must be above 0 (--radius)</translation>
    </message>
    <message>
        <source>控制范围至少需要三个顶点（--area）</source>
        <translation>the control area needs three vertices at least (--area)</translation>
    </message>
    <message>
        <source>控制范围自相交或未围成区域（--area）</source>
        <translation>the control area crosses itself or encloses nothing (--area)</translation>
    </message>
    <message>
        <source>控制范围  %1 m2</source>
        <translation>control area  %1 m2</translation>
    </message>
    <message>
        <source>覆盖      %1 m2</source>
        <translation>covered       %1 m2</translation>
    </message>
    <message>
        <source>空白带    %1 m2，共 %2 处</source>
        <translation>blind         %1 m2 in %2 zones</translation>
    </message>
    <message>
        <source>%1 m2，中心 %2, %3</source>
        <translation>%1 m2 around %2, %3</translation>
    </message>
    <message>
        <source>平面图只能写成 .png、.pdf、.svg 或 .dxf</source>
        <translation>the plan is written as .png, .pdf, .svg or .dxf</translation>
    </message>
    <message>
        <source>--radius 应为以米计的数字</source>
        <translation>--radius takes a number of metres</translation>
    </message>
    <message>
        <source>--area 的顶点应写作“E1,N1 E2,N2 ...”</source>
        <translation>--area takes vertices as &quot;E1,N1 E2,N2 ...&quot;</translation>
    </message>
    <message>
        <source>按验收限值（测斜数据自带的，或 RULES.json 中的）判定每个钻孔；-o 写出验收单</source>
        <translation>judges each hole against the acceptance limits (the survey&apos;s own, or those of RULES.json); -o writes the sheet</translation>
    </message>
    <message>
        <source>控制范围内各孔抽采范围对煤层的覆盖，以及剩下的空白带；
      -o 连同它们绘制平面图（DXF 图层：CONTROL-AREA、COVERED、BLIND、BLIND-AREA）</source>
        <translation>seam coverage of the holes&apos; drainage areas in a control area, and the blind zones left;
      -o draws the plan with them (DXF: layers CONTROL-AREA, COVERED, BLIND, BLIND-AREA)</translation>
    </message>
    <message>
        <source>%1 后应为不小于 0 的数字</source>
        <translation>%1 needs a number that is not negative</translation>
    </message>
    <message>
        <source>测斜数据质量检查：时钟偏差、漏记和多记钻杆、场值、狗腿度（--json 供脚本使用）</source>
        <translation>survey quality checks: clock offset, missed and extra rod keys, field values, doglegs (--json for scripts)</translation>
    </message>
    <message>
        <source>用法：sondara-cli %1</source>
        <translation>usage: sondara-cli %1</translation>
    </message>
    <message>
        <source>用法：sondara-cli [--lang en|zh] COMMAND [ARGS...]</source>
        <translation>usage: sondara-cli [--lang en|zh] COMMAND [ARGS...]</translation>
    </message>
    <message>
        <source>命令：</source>
        <translation>commands:</translation>
    </message>
    <message>
        <source>未知的命令“%1”（见 sondara-cli --help）</source>
        <translation>unknown command &apos;%1&apos; (see sondara-cli --help)</translation>
    </message>
</context>
<context>
    <name>DeviationChart</name>
    <message>
        <source>单位(m)</source>
        <translation>Unit (m)</translation>
    </message>
    <message>
        <source>遇煤</source>
        <translation>Coal</translation>
    </message>
    <message>
        <source>遇岩</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>左右偏差曲线(右偏为正)</source>
        <translation>Left-right deviation (right positive)</translation>
    </message>
    <message>
        <source>上下偏差曲线(上偏为正)</source>
        <translation>Up-down deviation (up positive)</translation>
    </message>
</context>
<context>
    <name>DeviceTexts</name>
    <message>
        <source>线路上已无数据。</source>
        <translation>No more data on the line. </translation>
    </message>
    <message>
        <source>串口连接已断开。</source>
        <translation>The serial connection was lost. </translation>
    </message>
    <message>
        <source>读取已取消。</source>
        <translation>The download was cancelled. </translation>
    </message>
    <message>
        <source>探管</source>
        <translation>probe</translation>
    </message>
    <message>
        <source>同步器</source>
        <translation>depth synchronizer</translation>
    </message>
    <message>
        <source>硬件版本：%1; 软件版本：%2</source>
        <translation>Hardware version: %1; software version: %2</translation>
    </message>
    <message>
        <source>%1数据读取不完整：应有%2条，已收到%3条，缺少%4条（编号 %5）。</source>
        <translation>Incomplete %1 download: %2 records expected, %3 received, %4 missing (numbers %5).</translation>
    </message>
    <message>
        <source>
其中%1条读到了，但经%2次读取仍无法确认内容，未保存（编号 %3）。</source>
        <translation>
Of these, %1 arrived but could not be confirmed after %2 reads and were not saved (numbers %3).</translation>
    </message>
    <message>
        <source>
已收到的记录已保留；再次“读取历史数据”可只补读缺少的记录。</source>
        <translation>
The records received are kept; &quot;Download history&quot; again fetches only the missing ones.</translation>
    </message>
    <message>
        <source>同一编号内容不同的记录%1条（编号 %2），已保留确认过的内容。</source>
        <translation>%1 records arrived with differing contents under the same number (numbers %2); the confirmed contents are kept.</translation>
    </message>
    <message>
        <source>探管标定数据读取%1次仍无法确认（数据块 %2），未读取历史数据：线路干扰过大，请检查连接后重试。</source>
        <translation>The probe&apos;s calibration data could not be confirmed after %1 reads (blocks %2), so no history was downloaded: too much interference on the line. Check the connection and try again.</translation>
    </message>
    <message>
        <source>串口已打开：</source>
        <translation>Port already open: </translation>
    </message>
    <message>
        <source>设备不存在：</source>
        <translation>No such device: </translation>
    </message>
    <message>
        <source>没有使用权限：%1（需要加入 dialout 组，重新登录后生效）</source>
        <translation>No permission: %1 (join the dialout group, then log in again)</translation>
    </message>
    <message>
        <source>进程</source>
        <translation>process</translation>
    </message>
    <message>
        <source>串口被其他程序占用%1：%2</source>
        <translation>The port is in use by another program%1: %2</translation>
    </message>
    <message>
        <source>将会清空探管中所有数据，是否继续?</source>
        <translation>This clears all data in the probe. Continue?</translation>
    </message>
    <message>
        <source>将会清空同步器中所有数据，是否继续?</source>
        <translation>This clears all data in the depth synchronizer. Continue?</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>数据读取中....</source>
        <translation>Downloading....</translation>
    </message>
    <message>
        <source>探管中没有存储数据</source>
        <translation>The probe holds no data</translation>
    </message>
    <message>
        <source>同步器中没有存储数据</source>
        <translation>The depth synchronizer holds no data</translation>
    </message>
    <message>
        <source>设备回复信息</source>
        <translation>Instrument reply</translation>
    </message>
    <message>
        <source>数据读取完成</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>
线路干扰：拒收内容不可能的数据帧%1个，多余的数据头%2个。</source>
        <translation>
Line interference: %1 frames with impossible contents refused, %2 stray headers.</translation>
    </message>
    <message>
        <source>超时，无返回数据</source>
        <translation>Timed out: no reply</translation>
    </message>
    <message>
        <source>任务失败</source>
        <translation>Task failed</translation>
    </message>
    <message>
        <source>串口没有打开</source>
        <translation>The serial port is not open</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>设备连接正常!
</source>
        <translation>The instrument is connected!
</translation>
    </message>
    <message>
        <source>任务完成</source>
        <translation>Task complete</translation>
    </message>
    <message>
        <source>数据已清空</source>
        <translation>Data cleared</translation>
    </message>
    <message>
        <source>清空中，稍候....</source>
        <translation>Clearing, please wait....</translation>
    </message>
    <message>
        <source>程序准备就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>数据读取不完整</source>
        <translation>Download incomplete</translation>
    </message>
    <message>
        <source>串口连接已断开</source>
        <translation>The serial connection was lost</translation>
    </message>
    <message>
        <source>（%1 %2）</source>
        <translation> (%1 %2)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>BHX文件 (*.bhx *.BHX);;所有文件 (*)</source>
        <translation>BHX files (*.bhx *.BHX);;All files (*)</translation>
    </message>
    <message>
        <source>BHX文件 (*.bhx *.BHX);;Microsoft Office Excel 工作表 (*.xlsx *.xls *.XLSX *.XLS);;所有文件 (*)</source>
        <translation>BHX files (*.bhx *.BHX);;Microsoft Office Excel workbooks (*.xlsx *.xls *.XLSX *.XLS);;All files (*)</translation>
    </message>
    <message>
        <source>json文件 (*.json *.JSON);;所有文件 (*)</source>
        <translation>JSON files (*.json *.JSON);;All files (*)</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>文件头</source>
        <translation>header</translation>
    </message>
    <message>
        <source>探管记录</source>
        <translation>probe records</translation>
    </message>
    <message>
        <source>深度同步记录</source>
        <translation>depth synchronizer records</translation>
    </message>
    <message>
        <source>钻孔参数</source>
        <translation>hole parameters</translation>
    </message>
    <message>
        <source>钻孔</source>
        <translation>holes</translation>
    </message>
    <message>
        <source>钻孔的记录</source>
        <translation>hole records</translation>
    </message>
    <message>
        <source>第 %1 个钻孔的记录</source>
        <translation>records of hole %1</translation>
    </message>
    <message>
        <source>文件为空（0 字节）</source>
        <translation>the file is empty (0 bytes)</translation>
    </message>
    <message>
        <source>文件在%1数处提前结束</source>
        <translation>the file ends early at the number of %1</translation>
    </message>
    <message>
        <source>文件在%1处提前结束</source>
        <translation>the file ends early in the %1</translation>
    </message>
    <message>
        <source>%1数为 %2，超出文件剩余的 %3 字节</source>
        <translation>the number of %1 is %2, more than the %3 bytes left in the file</translation>
    </message>
    <message>
        <source>%1数为负数（%2）</source>
        <translation>the number of %1 is negative (%2)</translation>
    </message>
    <message>
        <source>最后一个钻孔之后多出 %1 字节</source>
        <translation>%1 bytes too many after the last hole</translation>
    </message>
    <message>
        <source>完整性校验不符：文件内容在保存后被改动或已损坏</source>
        <translation>the integrity check fails: the file was changed after it was saved, or is damaged</translation>
    </message>
    <message>
        <source>最后一个钻孔之后的扩展数据（坐标系与精确孔口坐标）不完整或格式错误</source>
        <translation>the extension after the last hole (coordinate system and exact collars) is incomplete or malformed</translation>
    </message>
    <message>
        <source>原因：%1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>记录数超出数据文件格式的上限</source>
        <translation>More records than the survey file format can hold</translation>
    </message>
    <message>
        <source>（所有者 uid %1）</source>
        <translation> (owner uid %1)</translation>
    </message>
    <message>
        <source>位置：%1</source>
        <translation>Where: %1</translation>
    </message>
    <message>
        <source>第 %1 字节处起的字符串超过 %2 字节</source>
        <translation>The string starting at byte %1 is longer than %2 bytes</translation>
    </message>
    <message>
        <source>钻孔“%1”的名称不能用作工作表名，其数据已写入工作表“%2”。</source>
        <translation>The name of hole “%1” cannot name a worksheet; its rows are on the worksheet “%2”.</translation>
    </message>
    <message>
        <source>工作表“%1”有 %2 行未能写入（超出工作表的行数上限）。</source>
        <translation>%2 rows of the worksheet “%1” were not written (more than a worksheet holds).</translation>
    </message>
    <message>
        <source>钻孔名称“%1”无法用本机字符集 %2 表示</source>
        <translation>The hole name “%1” cannot be written in this computer&apos;s character set %2</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>数据格式不匹配，请重新选择</source>
        <translation>The data format does not match; please choose another file</translation>
    </message>
    <message>
        <source>打开文档失败。</source>
        <translation>The document could not be opened.</translation>
    </message>
    <message>
        <source>保存文档失败。</source>
        <translation>The document could not be saved.</translation>
    </message>
    <message>
        <source>数据文件已损坏，未载入。</source>
        <translation>The survey file is damaged and was not loaded.</translation>
    </message>
    <message>
        <source>不支持的文件类型，未保存。
请使用扩展名 .bhx（数据文件）、.xlsx 或 .xls（Excel 工作表）。</source>
        <translation>Unsupported file type; nothing was saved.
Use the extension .bhx (survey file), .xlsx or .xls (Excel workbook).</translation>
    </message>
    <message>
        <source>JSON 文件解析失败

原因：%s
位置：%zu
</source>
        <translation>The JSON file could not be parsed

Reason: %s
Position: %zu
</translation>
    </message>
    <message>
        <source>JSON 文件内容不符合测斜数据格式，未导入。</source>
        <translation>The JSON file&apos;s content is not a survey; nothing was imported.</translation>
    </message>
    <message>
        <source>JSON 文件是空的（0 字节），不是测斜数据，未导入。</source>
        <translation>The JSON file is empty (0 bytes), not a survey; nothing was imported.</translation>
    </message>
    <message>
        <source>JSON 文件中有过长的字符串，不是测斜数据，未导入。</source>
        <translation>The JSON file holds a string that is too long; it is not a survey and nothing was imported.</translation>
    </message>
    <message>
        <source>表格创建失败，请确认是否已创建</source>
        <translation>A worksheet could not be created under its name</translation>
    </message>
    <message>
        <source>数据写入失败</source>
        <translation>Rows could not be written</translation>
    </message>
    <message>
        <source>Excel 文件写入失败。</source>
        <translation>The Excel file could not be written.</translation>
    </message>
    <message>
        <source>JSON 测斜数据文件只能单独打开，不能与其他文件合并。</source>
        <translation>A JSON survey can only be opened on its own, not merged with other files.</translation>
    </message>
    <message>
        <source>文件为只读，未保存。</source>
        <translation>The file is read-only; nothing was saved.</translation>
    </message>
    <message>
        <source>该文件名是其他用户在公共文件夹中建立的符号链接，为安全起见未保存。</source>
        <translation>This name is a symbolic link another user made in a shared folder; for safety nothing was saved.</translation>
    </message>
    <message>
        <source>以下钻孔名称超过数据文件可保存的 12 个字符，已截短保存：</source>
        <translation>These hole names are longer than the 12 characters a survey file keeps and were saved shortened:</translation>
    </message>
    <message>
        <source>以下钻孔名称超过数据文件可保存的 12 个字符，未保存：</source>
        <translation>These hole names are longer than the 12 characters a survey file keeps; nothing was saved:</translation>
    </message>
    <message>
        <source>以下钻孔名称截短到数据文件可保存的 12 个字符后会重名，未保存。请先修改名称：</source>
        <translation>These hole names would be the same once shortened to the 12 characters a survey file keeps; nothing was saved. Rename them first:</translation>
    </message>
    <message>
        <source>以下钻孔名称超过数据文件可保存的 12 个字符，将截短保存：</source>
        <translation>These hole names are longer than the 12 characters a survey file keeps and will be saved shortened:</translation>
    </message>
    <message>
        <source>是否截短后保存？</source>
        <translation>Save them shortened?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>钻孔数据为空</source>
        <translation>There are no holes</translation>
    </message>
    <message>
        <source>未能建立群组图交换文件，只能单孔绘图</source>
        <translation>The group-plot exchange file could not be made; only single holes can be plotted</translation>
    </message>
    <message>
        <source>钻场设置（控制区与半径）</source>
        <translation>drill-site settings (control area and radius)</translation>
    </message>
    <message>
        <source>第 %1 个钻孔的参数的坐标或长度超出范围（坐标绝对值不超过 100000 km，孔深、杆长和偏移绝对值不超过 100 km）</source>
        <translation>the parameters of hole %1 have a coordinate or length out of range (coordinates within 100000 km, depths, rod lengths and offsets within 100 km)</translation>
    </message>
    <message>
        <source>%1第 %2 项的坐标或长度超出范围（坐标绝对值不超过 100000 km，孔深、杆长和偏移绝对值不超过 100 km）</source>
        <translation>entry %2 of the %1 has a coordinate or length out of range (coordinates within 100000 km, depths, rod lengths and offsets within 100 km)</translation>
    </message>
</context>
<context>
    <name>GpvExport</name>
    <message>
        <source>--export 后缺少视图名（plan、section、3d 或 deviation）</source>
        <translation>--export needs a view (plan, section, 3d or deviation)</translation>
    </message>
    <message>
        <source>未知的视图：%1（可用 plan、section、3d、deviation）</source>
        <translation>Unknown view: %1 (plan, section, 3d, deviation)</translation>
    </message>
    <message>
        <source>--size 后缺少尺寸（宽x高）</source>
        <translation>--size needs a size (WIDTHxHEIGHT)</translation>
    </message>
    <message>
        <source>尺寸应写作 宽x高，例如 1600x1200：%1</source>
        <translation>A size is written WIDTHxHEIGHT, such as 1600x1200: %1</translation>
    </message>
    <message>
        <source>尺寸超出范围（100 至 20000 像素）：%1</source>
        <translation>Size out of range (100 to 20000 pixels): %1</translation>
    </message>
    <message>
        <source>--azimuth 后缺少方位角</source>
        <translation>--azimuth needs an azimuth</translation>
    </message>
    <message>
        <source>方位角应为数字：%1</source>
        <translation>The azimuth must be a number: %1</translation>
    </message>
    <message>
        <source>-o 后缺少输出文件名</source>
        <translation>-o needs an output file name</translation>
    </message>
    <message>
        <source>未知的选项：%1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>只能读取一个文件：%1</source>
        <translation>Only one file can be read: %1</translation>
    </message>
    <message>
        <source>缺少 --export</source>
        <translation>--export is missing</translation>
    </message>
    <message>
        <source>缺少 -o 输出文件</source>
        <translation>-o OUTPUT is missing</translation>
    </message>
    <message>
        <source>输出文件应以 .png、.svg、.pdf 或 .dxf 结尾：%1</source>
        <translation>The output file must end in .png, .svg, .pdf or .dxf: %1</translation>
    </message>
    <message>
        <source>DXF 只能导出平面图（plan）和剖面图（section）</source>
        <translation>DXF takes only the plan (plan) and the section (section)</translation>
    </message>
</context>
<context>
    <name>GpvWindow</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>遇煤</source>
        <translation>Coal</translation>
    </message>
    <message>
        <source>遇岩</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>孔号</source>
        <translation>Hole</translation>
    </message>
    <message>
        <source>孔深(m)</source>
        <translation>Hole depth (m)</translation>
    </message>
    <message>
        <source>终点东(m)</source>
        <translation>End east (m)</translation>
    </message>
    <message>
        <source>终点北(m)</source>
        <translation>End north (m)</translation>
    </message>
    <message>
        <source>终点标高(m)</source>
        <translation>End elevation (m)</translation>
    </message>
    <message>
        <source>终点左右偏差(m)</source>
        <translation>End left-right deviation (m)</translation>
    </message>
    <message>
        <source>终点上下偏差(m)</source>
        <translation>End up-down deviation (m)</translation>
    </message>
    <message>
        <source>终点总偏差(m)</source>
        <translation>End total deviation (m)</translation>
    </message>
    <message>
        <source>与下一孔终点间距(m)</source>
        <translation>Distance to next hole&apos;s end (m)</translation>
    </message>
    <message>
        <source>左右偏差(m)</source>
        <translation>Left-right deviation (m)</translation>
    </message>
    <message>
        <source>上下偏差(m)</source>
        <translation>Up-down deviation (m)</translation>
    </message>
    <message>
        <source>东(m)</source>
        <translation>East (m)</translation>
    </message>
    <message>
        <source>北(m)</source>
        <translation>North (m)</translation>
    </message>
    <message>
        <source>标高(m)</source>
        <translation>Elevation (m)</translation>
    </message>
    <message>
        <source>标记</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>导出当前视图(&amp;E)...</source>
        <translation>&amp;Export Current View...</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>剖面</source>
        <translation>Section</translation>
    </message>
    <message>
        <source> 剖面方位(°) </source>
        <translation> Section azimuth (°) </translation>
    </message>
    <message>
        <source>群组图数据或测斜数据 (*.txt *.bhx *.BHX *.json *.JSON);;所有文件 (*)</source>
        <translation>Group-plot data or surveys (*.txt *.bhx *.BHX *.json *.JSON);;All files (*)</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png);;SVG 矢量图 (*.svg);;PDF 文档 (*.pdf)</source>
        <translation>PNG images (*.png);;SVG drawings (*.svg);;PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>;;DXF 图形 (*.dxf)</source>
        <translation>;;DXF drawings (*.dxf)</translation>
    </message>
    <message>
        <source>导出%1</source>
        <translation>Export %1</translation>
    </message>
    <message>
        <source>导出尺寸</source>
        <translation>Export Size</translation>
    </message>
    <message>
        <source>宽x高（像素）：</source>
        <translation>Width x height (pixels):</translation>
    </message>
    <message>
        <source>尺寸应写作 宽x高，例如 1600x1200</source>
        <translation>A size is written WIDTHxHEIGHT, such as 1600x1200</translation>
    </message>
    <message>
        <source>已导出 %1</source>
        <translation>Exported %1</translation>
    </message>
    <message numerus="yes">
        <source>%1：%n 个钻孔</source>
        <translation>
            <numerusform>%1: %n hole</numerusform>
            <numerusform>%1: %n holes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupViewerTexts</name>
    <message>
        <source>正在绘制群组图，请稍等......</source>
        <translation>Drawing the group plot, please wait......</translation>
    </message>
    <message>
        <source>正在绘制群组图（32位），请稍等......</source>
        <translation>Drawing the group plot (32-bit), please wait......</translation>
    </message>
    <message>
        <source>未能启动群组图程序%1，只能单孔绘图</source>
        <translation>Could not start the group plot program %1; only single-hole plots are available</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>HoleFindingsList</name>
    <message>
        <source>漏记钻杆 %1 处</source>
        <translation>Missed rods: %1</translation>
    </message>
    <message>
        <source>多记钻杆 %1 处</source>
        <translation>Extra rods: %1</translation>
    </message>
    <message>
        <source>……另有 %1 项</source>
        <translation>…… %1 more</translation>
    </message>
    <message numerus="yes">
        <source>总重力超限 %n 个测点</source>
        <translation>
            <numerusform>Total gravity out of tolerance: %n station</numerusform>
            <numerusform>Total gravity out of tolerance: %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>总磁场异常 %n 个测点</source>
        <translation>
            <numerusform>Total field anomalous: %n station</numerusform>
            <numerusform>Total field anomalous: %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>磁倾角异常 %n 个测点</source>
        <translation>
            <numerusform>Magnetic dip anomalous: %n station</numerusform>
            <numerusform>Magnetic dip anomalous: %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>狗腿度超限 %n 个测点</source>
        <translation>
            <numerusform>Dogleg over limit: %n station</numerusform>
            <numerusform>Dogleg over limit: %n stations</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HoleRefusal</name>
    <message>
        <source>无该孔初始参数！</source>
        <translation>No parameters for this hole!</translation>
    </message>
    <message>
        <source>无该孔测斜数据！</source>
        <translation>No survey records for this hole!</translation>
    </message>
    <message>
        <source>无有效孔身数据！</source>
        <translation>No valid stations in this hole!</translation>
    </message>
    <message>
        <source>孔口坐标不在所选坐标系的有效范围内！</source>
        <translation>The collar lies outside the chosen coordinate system&apos;s area of use!</translation>
    </message>
    <message>
        <source>坐标系无法识别！</source>
        <translation>Unknown coordinate system!</translation>
    </message>
</context>
<context>
    <name>HoleResultsModel</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
</context>
<context>
    <name>HoleResultsPanel</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>以制表符分隔的文本复制本孔成果，可粘贴到表格软件</source>
        <translation>Copy this hole&apos;s results as tab-separated text, to paste into a spreadsheet</translation>
    </message>
    <message>
        <source>孔口 E0：%1  N0：%2  D0：%3</source>
        <translation>Collar E0: %1  N0: %2  D0: %3</translation>
    </message>
    <message>
        <source>最小曲率法</source>
        <translation>Minimum curvature</translation>
    </message>
    <message>
        <source>均角法</source>
        <translation>Average angle</translation>
    </message>
    <message>
        <source>坐标系：独立坐标系（无收敛角）    计算方法：%1</source>
        <translation>Coordinate system: local grid (no grid convergence)    Method: %1</translation>
    </message>
    <message>
        <source>坐标系：EPSG:%1    收敛角：%2°    计算方法：%3</source>
        <translation>Coordinate system: EPSG:%1    Grid convergence: %2°    Method: %3</translation>
    </message>
    <message>
        <source>孔号 %1</source>
        <translation>Hole %1</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
</context>
<context>
    <name>ManualDialog</name>
    <message>
        <source>使用说明</source>
        <translation>User guide</translation>
    </message>
</context>
<context>
    <name>PlotWindow</name>
    <message>
        <source>孔号</source>
        <translation>Hole</translation>
    </message>
    <message>
        <source>输入孔名的任一部分查找钻孔</source>
        <translation>Type any part of a hole&apos;s name to find it</translation>
    </message>
    <message>
        <source>上一孔</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一孔</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>第%1孔</source>
        <translation>Hole %1</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>孔眼轨迹示意图</source>
        <translation>Hole Trajectory</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>保存图片(&amp;S)...</source>
        <translation>&amp;Save Picture...</translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png *.PNG);;SVG 矢量图 (*.svg *.SVG);;PDF 文档 (*.pdf *.PDF)</source>
        <translation>PNG images (*.png *.PNG);;SVG drawings (*.svg *.SVG);;PDF documents (*.pdf *.PDF)</translation>
    </message>
    <message>
        <source>图片保存失败：</source>
        <translation>The picture could not be saved: </translation>
    </message>
    <message>
        <source>打印失败：</source>
        <translation>Printing failed: </translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>打印失败：无法打开打印机。</source>
        <translation>Printing failed: the printer cannot be opened.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>QualitySettingsDialog</name>
    <message>
        <source>质量检查设置</source>
        <translation>Quality check settings</translation>
    </message>
    <message>
        <source>总重力偏离 1 g 超过此值的测点标出</source>
        <translation>Stations whose total gravity differs from 1 g by more than this are flagged</translation>
    </message>
    <message>
        <source>总磁场偏离本孔中值超过此比例的测点标出</source>
        <translation>Stations whose total field differs from the hole&apos;s median by more than this share are flagged</translation>
    </message>
    <message>
        <source>磁倾角偏离本孔中值超过此值的测点标出</source>
        <translation>Stations whose magnetic dip differs from the hole&apos;s median by more than this are flagged</translation>
    </message>
    <message>
        <source>钻杆可以弯曲的狗腿度；另加探管角度噪声在测点间距上造成的弯曲</source>
        <translation>The dogleg the rods can bend by; the bend the probe&apos;s angle noise makes over the station spacing is added</translation>
    </message>
    <message>
        <source>探管角度读数的噪声（一个标准差）</source>
        <translation>Noise of the probe&apos;s angle readings (one standard deviation)</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>时钟偏差超过此值时提示修正</source>
        <translation>A clock offset above this is offered for correction</translation>
    </message>
    <message>
        <source>总重力容差</source>
        <translation>Total gravity tolerance</translation>
    </message>
    <message>
        <source>总磁场容差</source>
        <translation>Total field tolerance</translation>
    </message>
    <message>
        <source>磁倾角容差</source>
        <translation>Magnetic dip tolerance</translation>
    </message>
    <message>
        <source>狗腿度限值</source>
        <translation>Dogleg limit</translation>
    </message>
    <message>
        <source>探管角度噪声</source>
        <translation>Probe angle noise</translation>
    </message>
    <message>
        <source>时钟偏差提示</source>
        <translation>Clock offset warning</translation>
    </message>
    <message>
        <source>测点狗腿度超过 限值 + 3×√2×噪声×30/测点间距 时标出：
短钻杆上噪声本身就显得弯曲。</source>
        <translation>A station is flagged when its dogleg exceeds limit + 3×√2×noise×30/station spacing:
on short rods the noise alone looks like a bend.</translation>
    </message>
</context>
<context>
    <name>QualityStatus</name>
    <message>
        <source>补记漏记的钻杆</source>
        <translation>Add the missed rod</translation>
    </message>
    <message>
        <source>删除多记的钻杆</source>
        <translation>Remove the extra rod</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>撤销%1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>应用时钟偏差（%1%2 秒）</source>
        <translation>Apply clock offset (%1%2 s)</translation>
    </message>
    <message>
        <source>把同步器记录的时间移到探管时钟上，重新配对各孔（可撤销）</source>
        <translation>Move the depth synchronizer&apos;s record times onto the probe clock and pair the holes again (can be undone)</translation>
    </message>
    <message>
        <source>（共 %1 处）</source>
        <translation> (%1 in all)</translation>
    </message>
    <message>
        <source>修正后各孔重新配对，深度随之更新（可撤销）</source>
        <translation>After the correction the holes are paired again and their depths follow (can be undone)</translation>
    </message>
    <message>
        <source>应用时钟偏差 %1 秒</source>
        <translation>Apply clock offset of %1 s</translation>
    </message>
</context>
<context>
    <name>QualityText</name>
    <message>
        <source>孔号%d</source>
        <translation>Hole %d</translation>
    </message>
    <message>
        <source>探管数据中没有静止段</source>
        <translation>the probe data has no still periods</translation>
    </message>
    <message>
        <source>静止段附近的同步器记录太少</source>
        <translation>too few depth synchronizer records near the still periods</translation>
    </message>
    <message>
        <source>任何偏差下落在静止段内的钻杆记录都不足一半</source>
        <translation>at any offset fewer than half of the rod records fall in still periods</translation>
    </message>
    <message>
        <source>相差一根钻杆以上的另一偏差几乎同样吻合</source>
        <translation>another offset more than a rod away fits almost as well</translation>
    </message>
    <message>
        <source>%s 第%d测点（深度 %.2f m）：</source>
        <translation>%s station %d (depth %.2f m): </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>总重力 %.3f 超出 1±%.3f</source>
        <translation>total gravity %.3f outside 1±%.3f</translation>
    </message>
    <message>
        <source>总磁场 %.4f 偏离本孔中值</source>
        <translation>total field %.4f off the hole&apos;s median</translation>
    </message>
    <message>
        <source>磁倾角 %.2f° 偏离本孔中值</source>
        <translation>magnetic dip %.2f° off the hole&apos;s median</translation>
    </message>
    <message>
        <source>狗腿度 %.2f°/30m 超过 %.1f°/30m</source>
        <translation>dogleg %.2f°/30m above %.1f°/30m</translation>
    </message>
    <message>
        <source>%s 漏记钻杆：%s 起的静止段没有同步器记录</source>
        <translation>%s missed rod: the still period from %s has no depth synchronizer record</translation>
    </message>
    <message>
        <source>%s 多记钻杆：%s 起的静止段有两次按键（第二次 %s）</source>
        <translation>%s extra rod: the still period from %s has two key presses (the second at %s)</translation>
    </message>
    <message>
        <source>时钟偏差：无明确估计（%s）</source>
        <translation>Clock offset: no clear estimate (%s)</translation>
    </message>
    <message>
        <source>时钟偏差：探管与同步器时钟一致（置信度 %.2f）</source>
        <translation>Clock offset: the probe and depth synchronizer clocks agree (confidence %.2f)</translation>
    </message>
    <message>
        <source>时钟偏差：探管时钟比同步器快 %.1f 秒（置信度 %.2f）</source>
        <translation>Clock offset: the probe clock is %.1f s ahead of the depth synchronizer (confidence %.2f)</translation>
    </message>
    <message>
        <source>时钟偏差：探管时钟比同步器慢 %.1f 秒（置信度 %.2f）</source>
        <translation>Clock offset: the probe clock is %.1f s behind the depth synchronizer (confidence %.2f)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>时钟偏差约 %.0f 秒</source>
        <translation>clock offset about %.0f s</translation>
    </message>
    <message>
        <source>时钟偏差无明确估计</source>
        <translation>no clear clock offset</translation>
    </message>
    <message>
        <source>质量检查：未发现问题</source>
        <translation>Quality checks: no findings</translation>
    </message>
    <message>
        <source>质量检查：%1</source>
        <translation>Quality checks: %1</translation>
    </message>
    <message>
        <source>%1 终点：未计算</source>
        <translation>%1 end: not computed</translation>
    </message>
    <message>
        <source>%s 终点：均角法 (%.3f, %.3f, %.3f)，最小曲率法 (%.3f, %.3f, %.3f)，相距 %.3f m（孔深 %.1f m）</source>
        <translation>%s end: balanced tangential (%.3f, %.3f, %.3f), minimum curvature (%.3f, %.3f, %.3f), %.3f m apart (hole depth %.1f m)</translation>
    </message>
    <message numerus="yes">
        <source>，第%1测点起 %n 个测点浅一根钻杆</source>
        <translation>
            <numerusform>, %n station from station %1 is one rod too shallow</numerusform>
            <numerusform>, %n stations from station %1 are one rod too shallow</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，第%1测点起 %n 个测点深一根钻杆</source>
        <translation>
            <numerusform>, %n station from station %1 is one rod too deep</numerusform>
            <numerusform>, %n stations from station %1 are one rod too deep</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 次按键在钻进中</source>
        <translation>
            <numerusform>%n key press while drilling</numerusform>
            <numerusform>%n key presses while drilling</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 条同步器记录未配对</source>
        <translation>
            <numerusform>%n depth synchronizer record unpaired</numerusform>
            <numerusform>%n depth synchronizer records unpaired</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>漏记钻杆 %n 处</source>
        <translation>
            <numerusform>%n missed rod</numerusform>
            <numerusform>%n missed rods</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>多记钻杆 %n 处</source>
        <translation>
            <numerusform>%n extra rod</numerusform>
            <numerusform>%n extra rods</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>异常测点 %n 个</source>
        <translation>
            <numerusform>%n flagged station</numerusform>
            <numerusform>%n flagged stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>质量检查：发现 %n 项（%1）</source>
        <translation>
            <numerusform>Quality checks: %n finding (%1)</numerusform>
            <numerusform>Quality checks: %n findings (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>按记录的时钟，%1 次钻杆按键中有 %n 次不在探管静止段内（在钻进中）：测点取的是钻进中的采样</source>
        <translation>
            <numerusform>By the clocks as recorded, %n of %1 rod key presses falls outside the probe&apos;s still periods (while drilling): the stations take samples taken while drilling</numerusform>
            <numerusform>By the clocks as recorded, %n of %1 rod key presses fall outside the probe&apos;s still periods (while drilling): the stations take samples taken while drilling</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>同步器记录 %1 条中有 %n 条未与探管数据配对</source>
        <translation>
            <numerusform>%n of %1 depth synchronizer records is not paired with probe data</numerusform>
            <numerusform>%n of %1 depth synchronizer records are not paired with probe data</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>矿井：%1</source>
        <translation>Mine: %1</translation>
    </message>
    <message>
        <source>钻场：%1</source>
        <translation>Drill site: %1</translation>
    </message>
    <message>
        <source>仪器：%1</source>
        <translation>Instrument: %1</translation>
    </message>
    <message>
        <source>打印时间 </source>
        <translation>Printed </translation>
    </message>
    <message>
        <source>孔号：</source>
        <translation>Hole: </translation>
    </message>
    <message>
        <source>矿孔测斜数据</source>
        <translation>Borehole survey data</translation>
    </message>
    <message>
        <source>第%1页/共%2页</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ResultsReport</name>
    <message>
        <source>独立坐标系</source>
        <translation>Local mine grid</translation>
    </message>
    <message>
        <source>最小曲率法</source>
        <translation>Minimum curvature</translation>
    </message>
    <message>
        <source>均角法</source>
        <translation>Balanced tangential</translation>
    </message>
    <message>
        <source>设计孔口 E %1  N %2    开孔位置偏差 %3 m</source>
        <translation>Design collar E %1  N %2    collar offset %3 m</translation>
    </message>
    <message>
        <source>第%1页/共%2页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>钻孔测斜成果报告 — 钻场汇总</source>
        <translation>Borehole Survey Results Report — Drill Site Summary</translation>
    </message>
    <message>
        <source>坐标系：%1    计算方法：%2    钻孔数：%3</source>
        <translation>Coordinate system: %1    Method: %2    Holes: %3</translation>
    </message>
    <message>
        <source>钻孔</source>
        <translation>Hole</translation>
    </message>
    <message>
        <source>测点数</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>终孔孔深(m)</source>
        <translation>End depth (m)</translation>
    </message>
    <message>
        <source>左右偏差(m)</source>
        <translation>Left-right (m)</translation>
    </message>
    <message>
        <source>上下偏差(m)</source>
        <translation>Up-down (m)</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>未计算</source>
        <translation>Not computed</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>抽采半径 %1 m：控制范围 %2 m²，覆盖率 %3%，空白带 %4 处共 %5 m²</source>
        <translation>Drainage radius %1 m: control area %2 m², %3% covered, %4 blind zones of %5 m² in all</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>孔深(m)</source>
        <translation>Depth (m)</translation>
    </message>
    <message>
        <source>倾角(°)</source>
        <translation>Incl. (°)</translation>
    </message>
    <message>
        <source>真方位(°)</source>
        <translation>True azi. (°)</translation>
    </message>
    <message>
        <source>坐标方位(°)</source>
        <translation>Grid azi. (°)</translation>
    </message>
    <message>
        <source>东坐标(m)</source>
        <translation>East (m)</translation>
    </message>
    <message>
        <source>北坐标(m)</source>
        <translation>North (m)</translation>
    </message>
    <message>
        <source>标高(m)</source>
        <translation>Elev. (m)</translation>
    </message>
    <message>
        <source>狗腿度(°/30m)</source>
        <translation>Dogleg (°/30m)</translation>
    </message>
    <message>
        <source>质量</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>钻孔测斜成果报告    孔号：</source>
        <translation>Borehole Survey Results Report    Hole: </translation>
    </message>
    <message>
        <source>孔口 E %1  N %2  高程 %3 m    开孔孔深 %4 m    设计倾角 %5°  设计坐标方位 %6°  设计孔深 %7</source>
        <translation>Collar E %1  N %2  elevation %3 m    start depth %4 m    design inclination %5°  design grid azimuth %6°  design depth %7</translation>
    </message>
    <message>
        <source>磁偏角 %1°    收敛角 %2°    坐标系 %3    计算方法 %4    钻杆长度 %5 m</source>
        <translation>Declination %1°    grid convergence %2°    coordinate system %3    method %4    rod length %5 m</translation>
    </message>
    <message>
        <source>终孔：孔深 %1 m，左右偏差 %2 m，上下偏差 %3 m，总偏差 %4 m，终孔坐标 E %5  N %6  高程 %7</source>
        <translation>End of hole: depth %1 m, left-right deviation %2 m, up-down deviation %3 m, total deviation %4 m, end E %5  N %6  elevation %7</translation>
    </message>
    <message>
        <source>验收结论：%1</source>
        <translation>Acceptance: %1</translation>
    </message>
    <message>
        <source>※ 质量检查有提示的测点，详见质量检查报告</source>
        <translation>※ Stations with quality findings: see the quality report</translation>
    </message>
</context>
<context>
    <name>SafeExport</name>
    <message>
        <source>绘制失败</source>
        <translation>drawing failed</translation>
    </message>
    <message>
        <source>无法打开打印机</source>
        <translation>the printer cannot be opened</translation>
    </message>
    <message>
        <source>无法打印到文件</source>
        <translation>cannot print to the file</translation>
    </message>
</context>
<context>
    <name>SiteExport</name>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>空白带 %1 m²</source>
        <translation>Blind zone %1 m²</translation>
    </message>
    <message>
        <source>不支持的文件类型：%1（可用 .png、.svg、.pdf、.dxf）</source>
        <translation>Unsupported file type: %1 (use .png, .svg, .pdf, .dxf)</translation>
    </message>
    <message>
        <source>DXF 只能导出平面图和剖面图</source>
        <translation>DXF takes only the plan and the section</translation>
    </message>
    <message>
        <source>图片尺寸 %1x%2 超出范围（100 至 20000 像素）</source>
        <translation>Picture size %1x%2 out of range (100 to 20000 pixels)</translation>
    </message>
</context>
<context>
    <name>SiteLoading</name>
    <message>
        <source>首行应为参数条数</source>
        <translation>the first line should be the number of parameter entries</translation>
    </message>
    <message>
        <source>孔名行应为“孔名 测点数”</source>
        <translation>a hole line should be “NAME STATIONS”</translation>
    </message>
    <message>
        <source>孔名不是本机字符集的文字</source>
        <translation>the hole name is not text in this computer&apos;s character set</translation>
    </message>
    <message>
        <source>文件在此处提前结束</source>
        <translation>the file ends early here</translation>
    </message>
    <message>
        <source>测点行应为六个数和一个标记</source>
        <translation>a station line should be six numbers and a mark</translation>
    </message>
    <message>
        <source>测点数值不是有限数（NaN 或无穷大）</source>
        <translation>a station value is not finite (NaN or infinity)</translation>
    </message>
    <message>
        <source>测点数值超出范围：坐标绝对值不超过 100000 km，孔深和偏移绝对值不超过 100 km</source>
        <translation>a station value is out of range: coordinates within 100000 km, depths and offsets within 100 km</translation>
    </message>
    <message>
        <source>测点块后应为空行</source>
        <translation>an empty line should follow a block of stations</translation>
    </message>
    <message>
        <source>最后一个测点块后有多余内容</source>
        <translation>there is more after the last block of stations</translation>
    </message>
    <message>
        <source>无法绘制 %1：钻孔“%2”的坐标或长度超出范围（坐标绝对值不超过 100000 km，孔深、杆长和偏移绝对值不超过 100 km）</source>
        <translation>Cannot draw %1: hole “%2” has coordinates or lengths out of range (coordinates within 100000 km, depths, rod lengths and offsets within 100 km)</translation>
    </message>
    <message>
        <source>无法读取群组图数据文件 %1：%2</source>
        <translation>Cannot read the group-plot data file %1: %2</translation>
    </message>
    <message>
        <source>无法读取群组图数据文件 %1：文件超过 1 GB，不是群组图数据文件</source>
        <translation>Cannot read the group-plot data file %1: it is larger than 1 GB, not a group-plot data file</translation>
    </message>
    <message>
        <source>群组图数据文件 %1 第%2行格式错误：%3</source>
        <translation>Group-plot data file %1, line %2 is malformed: %3</translation>
    </message>
    <message>
        <source>无法打开 %1</source>
        <translation>Cannot open %1</translation>
    </message>
</context>
<context>
    <name>SiteViews</name>
    <message>
        <source>北</source>
        <translation>N</translation>
    </message>
    <message>
        <source>实钻轨迹</source>
        <translation>Drilled</translation>
    </message>
    <message>
        <source>设计线</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>遇煤</source>
        <translation>Coal</translation>
    </message>
    <message>
        <source>遇岩</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>空白带 %1 m²</source>
        <translation>Blind zone %1 m²</translation>
    </message>
    <message>
        <source>东(m)</source>
        <translation>East (m)</translation>
    </message>
    <message>
        <source>北(m)</source>
        <translation>North (m)</translation>
    </message>
    <message>
        <source>%1（方位 %2°）</source>
        <translation>%1 (azimuth %2°)</translation>
    </message>
    <message>
        <source>沿剖面距离(m)</source>
        <translation>Distance along section (m)</translation>
    </message>
    <message>
        <source>标高(m)</source>
        <translation>Elevation (m)</translation>
    </message>
    <message>
        <source>格网 %1 m</source>
        <translation>Grid %1 m</translation>
    </message>
    <message>
        <source>东</source>
        <translation>E</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>左键拖动旋转，右键拖动平移，滚轮缩放</source>
        <translation>Left-drag rotates, right-drag pans, wheel zooms</translation>
    </message>
    <message>
        <source>孔深(m)</source>
        <translation>Hole depth (m)</translation>
    </message>
    <message>
        <source>偏差(m)</source>
        <translation>Deviation (m)</translation>
    </message>
    <message>
        <source>左右偏差曲线(右偏为正)</source>
        <translation>Left-right deviation (right positive)</translation>
    </message>
    <message>
        <source>上下偏差曲线(上偏为正)</source>
        <translation>Up-down deviation (up positive)</translation>
    </message>
    <message>
        <source>平面图</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>剖面图</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>三维图</source>
        <translation>3D View</translation>
    </message>
    <message>
        <source>偏差曲线</source>
        <translation>Deviation Curves</translation>
    </message>
</context>
<context>
    <name>StationColumns</name>
    <message>
        <source>孔深</source>
        <translation>Hole depth</translation>
    </message>
    <message>
        <source>磁方位</source>
        <translation>Magnetic azimuth</translation>
    </message>
    <message>
        <source>真方位角</source>
        <translation>True azimuth</translation>
    </message>
    <message>
        <source>倾角</source>
        <translation>Inclination</translation>
    </message>
    <message>
        <source>地磁倾角</source>
        <translation>Magnetic dip</translation>
    </message>
    <message>
        <source>总加速度</source>
        <translation>Total gravity</translation>
    </message>
    <message>
        <source>总磁场</source>
        <translation>Total field</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>电压</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>左右偏差</source>
        <translation>Left-right deviation</translation>
    </message>
    <message>
        <source>上下偏差</source>
        <translation>Up-down deviation</translation>
    </message>
    <message>
        <source>东坐标</source>
        <translation>East</translation>
    </message>
    <message>
        <source>北坐标</source>
        <translation>North</translation>
    </message>
    <message>
        <source>垂深</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>水平位移</source>
        <translation>Horizontal displacement</translation>
    </message>
    <message>
        <source>平移方位角</source>
        <translation>Displacement azimuth</translation>
    </message>
    <message>
        <source>视平移</source>
        <translation>Apparent displacement</translation>
    </message>
</context>
<context>
    <name>SurveyCommands</name>
    <message>
        <source>勾选测点</source>
        <translation>Check station</translation>
    </message>
    <message>
        <source>取消测点</source>
        <translation>Uncheck station</translation>
    </message>
    <message>
        <source>修改数据</source>
        <translation>Correct value</translation>
    </message>
    <message>
        <source>修改标记</source>
        <translation>Change stratum mark</translation>
    </message>
    <message>
        <source>恢复计算孔深</source>
        <translation>Restore computed depth</translation>
    </message>
    <message>
        <source>修改钻孔参数</source>
        <translation>Change hole parameters</translation>
    </message>
    <message>
        <source>修改验收与抽采设置</source>
        <translation>Change acceptance and drainage settings</translation>
    </message>
    <message>
        <source>修改测量信息</source>
        <translation>Change survey information</translation>
    </message>
    <message>
        <source>轨迹计算</source>
        <translation>Compute trajectories</translation>
    </message>
    <message>
        <source>显示采样数据</source>
        <translation>Show sampled data</translation>
    </message>
    <message>
        <source>读取仪器数据</source>
        <translation>Download from the instruments</translation>
    </message>
</context>
<context>
    <name>SurveyLabelsDialog</name>
    <message>
        <source>矿井名称</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>钻场</source>
        <translation>Drill site</translation>
    </message>
    <message>
        <source>测量仪器</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>测量信息</source>
        <translation>Survey information</translation>
    </message>
    <message>
        <source>型号与编号</source>
        <translation>model and serial number</translation>
    </message>
    <message>
        <source>成果报告与验收单的表头</source>
        <translation>The heading of the results report and the acceptance sheet</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1：不超过%2个字符</source>
        <translation>%1: at most %2 characters</translation>
    </message>
</context>
<context>
    <name>SurveyTableModel</name>
    <message>
        <source>孔号</source>
        <translation>Hole</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>地层</source>
        <translation>Stratum</translation>
    </message>
    <message>
        <source>遇煤</source>
        <translation>Coal</translation>
    </message>
    <message>
        <source>遇岩</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>采样数据</source>
        <translation>Sampled</translation>
    </message>
    <message>
        <source>输入数据不合法</source>
        <translation>Invalid input</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>煤</source>
        <translation>C</translation>
    </message>
    <message>
        <source>岩</source>
        <translation>R</translation>
    </message>
    <message>
        <source>标记只能为遇煤、遇岩或空</source>
        <translation>The mark can only be Coal, Rock or empty</translation>
    </message>
</context>
<context>
    <name>TrajectoryPlot</name>
    <message>
        <source>X(东)</source>
        <translation>X (east)</translation>
    </message>
    <message>
        <source>Y(北)</source>
        <translation>Y (north)</translation>
    </message>
    <message>
        <source>Z(上)</source>
        <translation>Z (up)</translation>
    </message>
    <message>
        <source>钻孔曲线</source>
        <translation>Hole trajectory</translation>
    </message>
    <message>
        <source>钻孔曲线水平投影</source>
        <translation>Hole trajectory, plan projection</translation>
    </message>
    <message>
        <source>设计曲线</source>
        <translation>Design line</translation>
    </message>
    <message>
        <source>设计曲线水平投影</source>
        <translation>Design line, plan projection</translation>
    </message>
    <message>
        <source>起点O</source>
        <translation>Collar O</translation>
    </message>
</context>
<context>
    <name>ViewerWaitDialog</name>
    <message>
        <source>稍等</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>群组图程序已退出</source>
        <translation>The group plot program has quit</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message>
        <source>钻孔名称</source>
        <translation>Hole name</translation>
    </message>
    <message>
        <source>钻杆长度</source>
        <translation>Rod length</translation>
    </message>
    <message>
        <source>西磁偏角</source>
        <translation>Declination (west)</translation>
    </message>
    <message>
        <source>设计倾角</source>
        <translation>Design inclination</translation>
    </message>
    <message>
        <source>设计真方位</source>
        <translation>Design azimuth</translation>
    </message>
    <message>
        <source>初始孔深</source>
        <translation>Start depth</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>初始参数</source>
        <translation>Parameters</translation>
    </message>
</context>
<context>
    <name>WorkbookExport</name>
    <message>
        <source>正在取消……</source>
        <translation>Cancelling……</translation>
    </message>
    <message>
        <source>正在导出Excel工作簿：已写入 %1 / %2 个测点</source>
        <translation>Exporting the Excel workbook: %1 / %2 stations written</translation>
    </message>
    <message>
        <source>已写入全部 %1 个测点，正在压缩保存工作簿……</source>
        <translation>All %1 stations written, compressing and saving the workbook……</translation>
    </message>
    <message>
        <source>导出Excel</source>
        <translation>Export to Excel</translation>
    </message>
    <message>
        <source>正在导出Excel工作簿……</source>
        <translation>Exporting the Excel workbook……</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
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
