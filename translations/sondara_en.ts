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
        <source>增加测点 %1 个</source>
        <translation>%1 stations added</translation>
    </message>
    <message>
        <source>删除测点 %1 个</source>
        <translation>%1 stations removed</translation>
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
        <source>仪器时钟</source>
        <translation>Instrument clock</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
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
        <source>已为%1个没有参数的钻孔建议了参数行，请核对后保存</source>
        <translation>Proposed parameter rows for %1 holes without parameters: check them, then save</translation>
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
        <source>总重力超限 %1 个测点</source>
        <translation>Total gravity out of tolerance: %1 stations</translation>
    </message>
    <message>
        <source>总磁场异常 %1 个测点</source>
        <translation>Total field anomalous: %1 stations</translation>
    </message>
    <message>
        <source>磁倾角异常 %1 个测点</source>
        <translation>Magnetic dip anomalous: %1 stations</translation>
    </message>
    <message>
        <source>狗腿度超限 %1 个测点</source>
        <translation>Dogleg over limit: %1 stations</translation>
    </message>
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
    <name>RecordChangeTexts</name>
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
        <translation>Edit value</translation>
    </message>
    <message>
        <source>修改标记</source>
        <translation>Edit stratum mark</translation>
    </message>
    <message>
        <source>恢复计算孔深</source>
        <translation>Restore computed depth</translation>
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
