<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>No such device: check the path, or plug the adapter in.</source>
        <translation>没有这个设备：请检查路径，或插上适配器。</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>无法打开%1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>无法打开%1：%2</translation>
    </message>
    <message>
        <source>no connection within %1 ms</source>
        <translation>%1毫秒内未能连接</translation>
    </message>
    <message>
        <source>cannot connect to %1: %2</source>
        <translation>无法连接到%1：%2</translation>
    </message>
    <message>
        <source>the port was lost: %1</source>
        <translation>串口已断开：%1</translation>
    </message>
    <message>
        <source>the device server closed the connection</source>
        <translation>设备服务器关闭了连接</translation>
    </message>
    <message>
        <source>the connection failed: %1</source>
        <translation>连接失败：%1</translation>
    </message>
    <message>
        <source>Try &apos;%1&apos;.</source>
        <translation>请试试&apos;%1&apos;。</translation>
    </message>
    <message>
        <source>report: cannot read the record %1: %2</source>
        <translation>report：无法读取记录%1：%2</translation>
    </message>
    <message>
        <source>report: the record %1 holds no calibration session</source>
        <translation>report：记录%1中没有标定过程</translation>
    </message>
    <message>
        <source>report: --session %1, but the record %2 holds %3 session(s)</source>
        <translation>report：--session %1，但记录%2只有%3个标定过程</translation>
    </message>
    <message>
        <source>report: cannot write %1: %2</source>
        <translation>report：无法写入%1：%2</translation>
    </message>
    <message>
        <source>serial port COM&lt;N&gt;, 1 to %1: $TR58H61_COM&lt;N&gt; if set, else the first
of /dev/ttyUSB&lt;N-1&gt;, /dev/ttyACM&lt;N-1&gt;, /dev/ttyS&lt;N-1&gt; (default 1)</source>
        <translation>串口COM&lt;N&gt;，1到%1：设置了$TR58H61_COM&lt;N&gt;时用它，否则用
/dev/ttyUSB&lt;N-1&gt;、/dev/ttyACM&lt;N-1&gt;、/dev/ttyS&lt;N-1&gt;中的第一个（默认1）</translation>
    </message>
    <message>
        <source>a serial device; a bare name (ttyUSB0) is looked up under /dev</source>
        <translation>串口设备；只写名称（ttyUSB0）时在/dev下查找</translation>
    </message>
    <message>
        <source>the same RTU frames over TCP, as RS-485 device servers carry them</source>
        <translation>经TCP传送同样的RTU帧，如RS-485设备服务器</translation>
    </message>
    <message>
        <source>baud rate, 8 data bits, no parity, 1 stop bit (default 9600)</source>
        <translation>波特率，8个数据位，无校验，1个停止位（默认9600）</translation>
    </message>
    <message>
        <source>time-out of one attempt (default 200 ms plus the answer&apos;s wire time)</source>
        <translation>一次尝试的超时（默认200毫秒加上应答在线上的时间）</translation>
    </message>
    <message>
        <source>further attempts after a time-out or a bad CRC, 0 to %1 (default 2)</source>
        <translation>超时或CRC错误后的重试次数，0到%1（默认2）</translation>
    </message>
    <message>
        <source>every frame sent and received, in hex, on standard error</source>
        <translation>在标准错误上以十六进制显示收发的每一帧</translation>
    </message>
    <message>
        <source>this help; COMMAND --help shows a command&apos;s</source>
        <translation>本帮助；COMMAND --help显示命令的帮助</translation>
    </message>
    <message>
        <source>the program&apos;s version</source>
        <translation>程序的版本</translation>
    </message>
    <message>
        <source>from the start of one poll to the start of the next (default 1000);
0 polls as fast as the line allows</source>
        <translation>从一次查询开始到下一次开始（默认1000）；
0表示线路允许的最快速度</translation>
    </message>
    <message>
        <source>the number of polls (default 1; 0, until Ctrl+C, when only --interval
is given)</source>
        <translation>查询次数（默认1；只给出--interval时为0，直到Ctrl+C）</translation>
    </message>
    <message>
        <source>the first address polled, %1 to %2 (default %1)</source>
        <translation>查询的第一个地址，%1到%2（默认%1）</translation>
    </message>
    <message>
        <source>the last address polled, %1 to %2 (default %2)</source>
        <translation>查询的最后一个地址，%1到%2（默认%2）</translation>
    </message>
    <message>
        <source>six points M:V, from dry to wet, joined by &apos;,&apos;</source>
        <translation>六个点M:V，从干到湿，用&apos;,&apos;连接</translation>
    </message>
    <message>
        <source>resistance and raw value at the low point</source>
        <translation>低温点的电阻值和原始值</translation>
    </message>
    <message>
        <source>resistance and raw value at the high point</source>
        <translation>高温点的电阻值和原始值</translation>
    </message>
    <message>
        <source>write the results to the sensor at --station, read each back, compare</source>
        <translation>把结果写入--station的传感器，逐个读回并比较</translation>
    </message>
    <message>
        <source>append the run to FILE (created if missing) as JSON lines: see the
manual page for the lines of a run</source>
        <translation>把本次运行以JSON行追加到FILE（不存在时创建）：各行见手册页</translation>
    </message>
    <message>
        <source>several stations: the silence between an answer (or a time-out) and
the next request (default 3.5 characters, 1.75 ms above 19200 Bd)</source>
        <translation>多个站：应答（或超时）与下一个请求之间的静默
（默认3.5个字符时间，19200波特以上1.75毫秒）</translation>
    </message>
    <message>
        <source>several stations: stop asking a station after N rounds without an
answer (default: ask it every round)</source>
        <translation>多个站：某站连续N轮无应答后不再询问
（默认：每轮都询问）</translation>
    </message>
    <message>
        <source>the rates tried in turn, joined by &apos;,&apos; (find: 4800,9600,14400,19200;
scan: the --baud)</source>
        <translation>依次尝试的波特率，用&apos;,&apos;连接（find：4800,9600,14400,19200；
scan：--baud的值）</translation>
    </message>
    <message>
        <source>go on by itself when a new sensor answers after the last one left</source>
        <translation>上一个传感器取下、新传感器应答后自动继续</translation>
    </message>
    <message>
        <source>commission one sensor and end</source>
        <translation>调试一个传感器后结束</translation>
    </message>
    <message>
        <source>the session of the record to report, 1 the first (default: the last)</source>
        <translation>要报告的记录中的标定过程，1为第一个（默认：最后一个）</translation>
    </message>
    <message>
        <source>the report&apos;s language: zh or en (default: zh where the locale is Chinese,
otherwise en)</source>
        <translation>报告的语言：zh或en（默认：中文区域设置时为zh，否则为en）</translation>
    </message>
    <message>
        <source>moisture and temperature, once or timed</source>
        <translation>水分和温度，单次或定时</translation>
    </message>
    <message>
        <source>Reads the measurement registers 0 and 1 and prints moisture (%) and temperature (℃)
as the window shows them. With --interval or --count it polls at the interval, N times,
or until Ctrl+C when N is 0; a poll that goes unanswered is reported on standard error
and the polling goes on.
</source>
        <translation>读测量寄存器0和1，按窗口的显示打印水分（%）和温度（℃）。给出--interval或--count时
按间隔查询N次，N为0时直到Ctrl+C；未得到应答的查询在标准错误上报告，查询继续。
</translation>
    </message>
    <message>
        <source>csv columns: time,station,moisture,temperature (ISO 8601 UTC, milliseconds);
no header when standard output is a file that already holds data.
A timed poll with a count shows its progress on standard error when that is a terminal.
Exit status 1 when a poll went unanswered, 3 when the sensor refused one.
</source>
        <translation>csv列：time,station,moisture,temperature（ISO 8601 UTC，毫秒）；
标准输出是已有数据的文件时不写表头。
带次数的定时查询在标准错误是终端时显示进度。
有查询未得到应答时退出状态为1，传感器拒绝时为3。
</translation>
    </message>
    <message>
        <source>parameter registers %1</source>
        <translation>参数寄存器%1</translation>
    </message>
    <message>
        <source>csv columns: register,value
</source>
        <translation>csv列：register,value
</translation>
    </message>
    <message>
        <source>write a parameter register, read it back, compare</source>
        <translation>写参数寄存器，读回并比较</translation>
    </message>
    <message>
        <source>Writes VALUE, in the window&apos;s units, to parameter register REG (%1), scaled and
rounded as the window writes it (registers %2 times 1000, %3 times 10), then
reads the register back and compares. VALUE lies from -%4 to %4, and scaled and
rounded it is no lower than %5 (so -35.535 in registers %2); a negative value
travels as the value plus 65536, and a scaled value above %4 is written as %4.
</source>
        <translation>把窗口单位的VALUE写入参数寄存器REG（%1），按窗口的方式缩放和取整（寄存器%2乘以1000，
%3乘以10），然后读回寄存器并比较。VALUE在-%4到%4之间，缩放取整后不低于%5
（寄存器%2中即-35.535）；负值以加65536后的值传送，缩放后大于%4的值写为%4。
</translation>
    </message>
    <message>
        <source>csv columns: register,value,written,read
Exit status 3 when the sensor refuses the write or the register reads back otherwise.
</source>
        <translation>csv列：register,value,written,read
传感器拒绝写入或读回的值不同时退出状态为3。
</translation>
    </message>
    <message>
        <source>registers %1 in one request</source>
        <translation>一次请求读寄存器%1</translation>
    </message>
    <message>
        <source>Reads registers %1 in one request. Registers 2 to 11 are shown as the window&apos;s
read-all shows them (a value above 30000 counts as negative, except in register 3),
registers 12 to 21 as a single read shows them.
</source>
        <translation>用一个请求读寄存器%1。寄存器2到11按窗口&quot;读取所有参数&quot;的方式显示（大于30000的值
视为负数，寄存器3除外），寄存器12到21按单个读取的方式显示。
</translation>
    </message>
    <message>
        <source>raw voltage registers %1</source>
        <translation>原始电压寄存器%1</translation>
    </message>
    <message>
        <source>Reads raw registers as whole numbers: %1 (PT100), %2 (voltage maximum), %3 (voltage
minimum), %4 (present voltage).
</source>
        <translation>以整数读原始寄存器：%1（PT100）、%2（电压最大值）、%3（电压最小值）、%4（当前电压）。
</translation>
    </message>
    <message>
        <source>the address of the one sensor on the line</source>
        <translation>线路上唯一传感器的地址</translation>
    </message>
    <message>
        <source>Asks address %1, which a sensor answers from its own address, for the address of the
one sensor on the line. With more than one sensor on the line the answers collide.
</source>
        <translation>向地址%1询问线路上唯一传感器的地址，传感器从自己的地址应答。
线路上有多个传感器时应答会冲突。
</translation>
    </message>
    <message>
        <source>csv columns: address
</source>
        <translation>csv列：address
</translation>
    </message>
    <message>
        <source>change the address of --station to NEW</source>
        <translation>把--station的地址改为NEW</translation>
    </message>
    <message>
        <source>Changes the address of the sensor at --station to NEW (1 to %1, as the window allows),
then polls NEW to confirm. The sensor may answer the change from either address, in its
own six-byte layout (byte 3 the new address) or as an echo of the request. Station 0 is
never written.
</source>
        <translation>把--station处传感器的地址改为NEW（1到%1，与窗口允许的相同），然后查询NEW确认。
传感器可能从任一地址应答，用它自己的六字节格式（第3字节为新地址）或回送请求。
从不写站号0。
</translation>
    </message>
    <message>
        <source>csv columns: station,address
Exit status 1 when no sensor answers a poll at NEW afterwards; 3 when the sensor refuses
the change or reports another address.
</source>
        <translation>csv列：station,address
之后在NEW处没有传感器应答查询时退出状态为1；传感器拒绝修改或报告其他地址时为3。
</translation>
    </message>
    <message>
        <source>poll each address, list those that answer</source>
        <translation>逐个查询地址，列出有应答的</translation>
    </message>
    <message>
        <source>Polls each address from A to B and lists those that answer, with their moisture
and temperature. Each address gets one attempt unless --retries is given.
Shows its progress on standard error when that is a terminal.
</source>
        <translation>逐个查询A到B的地址，列出有应答的地址及其水分和温度。除非给出--retries，
每个地址只尝试一次。标准错误是终端时显示进度。
</translation>
    </message>
    <message>
        <source>csv columns: station,moisture,temperature
Exit status 1, with a message, when no address answers.
</source>
        <translation>csv列：station,moisture,temperature
没有地址应答时给出消息，退出状态为1。
</translation>
    </message>
    <message>
        <source>the five moisture-curve coefficients</source>
        <translation>水分曲线的五个系数</translation>
    </message>
    <message>
        <source>Six points of the moisture curve, from dry to wet, each the moisture in percent
and the sensor&apos;s raw voltage there (voltage register %1). Prints the five segment
coefficients (registers %2) as the window computes them.
</source>
        <translation>水分曲线的六个点，从干到湿，每点为水分百分数和该处传感器的原始电压（电压寄存器%1）。
按窗口的算法打印五个分段系数（寄存器%2）。
</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1到%2</translation>
    </message>
    <message>
        <source>Without --write nothing is sent and no port is opened.
csv columns: register,value (with --write: register,value,written,read)
</source>
        <translation>没有--write时不发送任何内容，也不打开串口。
csv列：register,value（有--write时：register,value,written,read）
</translation>
    </message>
    <message>
        <source>the PT100 slope LA and offset OF</source>
        <translation>PT100的斜率LA和偏移量OF</translation>
    </message>
    <message>
        <source>The PT100&apos;s resistance in ohms and the sensor&apos;s raw value there (voltage register
%1), at a low and at a high temperature. Prints the slope LA (register %2) and the
offset OF (register %3).
</source>
        <translation>低温和高温下PT100的电阻值（欧姆）和该处传感器的原始值（电压寄存器%1）。
打印斜率LA（寄存器%2）和偏移量OF（寄存器%3）。
</translation>
    </message>
    <message>
        <source>a calibration session of a record as a printable report</source>
        <translation>把记录中的一次标定过程写成可打印的报告</translation>
    </message>
    <message>
        <source>the one sensor on the line: its address and rate</source>
        <translation>线路上唯一的传感器：它的地址和波特率</translation>
    </message>
    <message>
        <source>Asks address %1, which a sensor answers from its own address, once at each rate in
turn, with the time-out fitted to the rate, and prints the address and the rate of
the first clean answer. With more than one sensor on the line the answers collide:
reported as garbled.
</source>
        <translation>依次在每个波特率下向地址%1询问一次（传感器从自己的地址应答），超时与波特率相适应，
打印第一个完好应答的地址和波特率。线路上有多个传感器时应答会冲突：报告为乱码。
</translation>
    </message>
    <message>
        <source>csv columns: address,baud
Exit status 1, with a message, when nothing answers at any rate or the answer is
garbled.
</source>
        <translation>csv列：address,baud
任何波特率下都无应答或应答为乱码时给出消息，退出状态为1。
</translation>
    </message>
    <message>
        <source>give sensor after sensor an address and parameters</source>
        <translation>逐个给传感器设置地址和参数</translation>
    </message>
    <message>
        <source>A production line&apos;s loop, from the JSON recipe RECIPE (see the manual page): for each
sensor, find it at the recipe&apos;s rate, give it its address (never one that answers
already), confirm with a poll, write each parameter with read-back, poll once and
check the reading, append a line to the record and print the verdict; then wait
for the next sensor (Enter, or with --auto by itself). A sensor that fails a step is
left as far as it got, recorded as failed, and the loop goes on. Ctrl+C ends between
sensors, or after the record line of the sensor in hand.
</source>
        <translation>生产线的循环，按JSON配方RECIPE（见手册页）：对每个传感器，以配方的波特率找到它，
给它地址（从不用已有应答的地址），查询确认，逐个写参数并读回，查询一次并检查读数，
向记录追加一行并打印结论；然后等待下一个传感器（按Enter，或用--auto自动）。
某一步失败的传感器停在该处，记录为失败，循环继续。Ctrl+C在两个传感器之间结束，
或在当前传感器的记录行之后结束。
</translation>
    </message>
    <message>
        <source>Usage: tr58h61-cli [OPTIONS] COMMAND [ARGS]

Commissioning, logging and calibration of TR58H61 soil-moisture and PT100 sensors
over Modbus RTU, from a terminal or a script. Every answer is checked (CRC, station,
function, byte count, exception answers); values are the texts the window shows.

</source>
        <translation>用法：tr58h61-cli [OPTIONS] COMMAND [ARGS]

在终端或脚本中通过Modbus RTU调试、记录和校准TR58H61土壤水分与PT100传感器。
每个应答都经过检查（CRC、站号、功能码、字节数、异常应答）；数值与窗口显示的文字相同。

</translation>
    </message>
    <message>
        <source>Line:
</source>
        <translation>线路：
</translation>
    </message>
    <message>
        <source>Output:
</source>
        <translation>输出：
</translation>
    </message>
    <message>
        <source>
Commands:
</source>
        <translation>
命令：
</translation>
    </message>
    <message>
        <source>Usage: tr58h61-cli [OPTIONS] </source>
        <translation>用法：tr58h61-cli [OPTIONS] </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1和%2</translation>
    </message>
    <message>
        <source>register %1 takes values from %2 to %3</source>
        <translation>寄存器%1的取值范围为%2到%3</translation>
    </message>
    <message>
        <source>, and writes those above %1 as %1</source>
        <translation>，大于%1的值写为%1</translation>
    </message>
    <message>
        <source>the %1 of point %2 is not a number</source>
        <translation>第%2点的%1不是数字</translation>
    </message>
    <message>
        <source>moisture</source>
        <translation>水分值</translation>
    </message>
    <message>
        <source>voltage</source>
        <translation>电压值</translation>
    </message>
    <message>
        <source>points %1 and %2 have the same voltage</source>
        <translation>第%1点和第%2点的电压相同</translation>
    </message>
    <message>
        <source>coefficient %1 overflows: look at points %2 and %3</source>
        <translation>系数%1溢出：请检查第%2点和第%3点</translation>
    </message>
    <message>
        <source>the %1 of --%2 is not a number</source>
        <translation>--%2的%1不是数字</translation>
    </message>
    <message>
        <source>resistance</source>
        <translation>电阻值</translation>
    </message>
    <message>
        <source>raw value</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>the raw value of --high must lie above that of --low</source>
        <translation>--high的原始值必须大于--low的原始值</translation>
    </message>
    <message>
        <source>the slope LA overflows: look at both points</source>
        <translation>斜率LA溢出：请检查两个点</translation>
    </message>
    <message>
        <source>the offset OF overflows: look at the high point</source>
        <translation>偏移量OF溢出：请检查高温点</translation>
    </message>
    <message>
        <source>%1 refused %2: %3 (exception %4)</source>
        <translation>%1拒绝了%2：%3（异常%4）</translation>
    </message>
    <message>
        <source>no answer from %1 to %2 (%3 attempts, time-out %4 ms)</source>
        <translation>%1对%2没有应答（尝试%3次，超时%4毫秒）</translation>
    </message>
    <message>
        <source>; %1 bytes came that were no answer to it (another station, or noise)</source>
        <translation>；收到%1个不属于该应答的字节（其他站，或干扰）</translation>
    </message>
    <message>
        <source>; an answer stopped short after %1 bytes</source>
        <translation>；应答在%1个字节后中断</translation>
    </message>
    <message>
        <source>the answer from %1 to %2 had a bad CRC (%3 attempts)</source>
        <translation>%1对%2的应答CRC错误（尝试%3次）</translation>
    </message>
    <message>
        <source>%1 answered %2 with a frame that does not fit it:%3</source>
        <translation>%1对%2的应答帧不符：%3</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>已中断</translation>
    </message>
    <message>
        <source>no answer to the poll: %1; polling goes on when it is back</source>
        <translation>查询没有应答：%1；恢复后继续查询</translation>
    </message>
    <message>
        <source>the poll</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>poll %1/%2</source>
        <translation>查询 %1/%2</translation>
    </message>
    <message>
        <source>the read of register %1</source>
        <translation>读寄存器%1</translation>
    </message>
    <message>
        <source>the write of register %1</source>
        <translation>写寄存器%1</translation>
    </message>
    <message>
        <source>%1 echoed the write of register %2 with the value %3, not %4</source>
        <translation>%1对写寄存器%2的回送值为%3，而不是%4</translation>
    </message>
    <message>
        <source>the read-back of register %1</source>
        <translation>读回寄存器%1</translation>
    </message>
    <message>
        <source>register %1 of %2 reads back %3 after %4 was written</source>
        <translation>%2的寄存器%1写入%4后读回%3</translation>
    </message>
    <message>
        <source>write: VALUE &apos;%1&apos; cannot be written to register %2: %3 (%4)</source>
        <translation>write：VALUE &apos;%1&apos;不能写入寄存器%2：%3（%4）</translation>
    </message>
    <message>
        <source>the read-all</source>
        <translation>读取所有参数</translation>
    </message>
    <message>
        <source>the address read (to address 250)</source>
        <translation>读地址（向地址250）</translation>
    </message>
    <message>
        <source>the sensor</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>set-address: NEW &apos;%1&apos; is refused for station %2: %3</source>
        <translation>set-address：站%2拒绝NEW &apos;%1&apos;：%3</translation>
    </message>
    <message>
        <source>the address change</source>
        <translation>修改地址</translation>
    </message>
    <message>
        <source>%1 answered the address change with address %2, not %3</source>
        <translation>%1对修改地址的应答为地址%2，而不是%3</translation>
    </message>
    <message>
        <source>station %1 took the change, but no sensor answers a poll at %2</source>
        <translation>站%1接受了修改，但在%2处没有传感器应答查询</translation>
    </message>
    <message>
        <source>scan: station %1 (%2 of %3), %4 found</source>
        <translation>scan：站%1（第%2个，共%3个），已找到%4个</translation>
    </message>
    <message>
        <source>scan: no sensor answered at addresses %1 to %2</source>
        <translation>scan：地址%1到%2没有传感器应答</translation>
    </message>
    <message>
        <source>the read of register %1 as found</source>
        <translation>读寄存器%1的原值</translation>
    </message>
    <message>
        <source>%1: the result %2 for register %3 cannot be written: %4</source>
        <translation>%1：寄存器%3的结果%2无法写入：%4</translation>
    </message>
    <message>
        <source>%1: nothing was written to the sensor</source>
        <translation>%1：没有向传感器写入任何内容</translation>
    </message>
    <message>
        <source>calibrate moisture --points &apos;%1&apos;: %2</source>
        <translation>calibrate moisture --points &apos;%1&apos;：%2</translation>
    </message>
    <message>
        <source>calibrate pt100 --low &apos;%1&apos; --high &apos;%2&apos;: %3</source>
        <translation>calibrate pt100 --low &apos;%1&apos; --high &apos;%2&apos;：%3</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>站%1</translation>
    </message>
    <message>
        <source>give one of --port, --device and --tcp</source>
        <translation>只能给出--port、--device和--tcp中的一个</translation>
    </message>
    <message>
        <source>--device needs a path</source>
        <translation>--device需要一个路径</translation>
    </message>
    <message>
        <source>--record needs a file</source>
        <translation>--record需要一个文件</translation>
    </message>
    <message>
        <source>--output needs a file</source>
        <translation>--output需要一个文件</translation>
    </message>
    <message>
        <source>calibrate needs moisture or pt100</source>
        <translation>calibrate需要moisture或pt100</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>write needs REG and VALUE</source>
        <translation>write需要REG和VALUE</translation>
    </message>
    <message>
        <source>set-address needs NEW</source>
        <translation>set-address需要NEW</translation>
    </message>
    <message>
        <source>calibrate moisture needs --points</source>
        <translation>calibrate moisture需要--points</translation>
    </message>
    <message>
        <source>calibrate pt100 needs --low and --high</source>
        <translation>calibrate pt100需要--low和--high</translation>
    </message>
    <message>
        <source>report needs RECORD</source>
        <translation>report需要RECORD</translation>
    </message>
    <message>
        <source>report needs --output</source>
        <translation>report需要--output</translation>
    </message>
    <message>
        <source>commission needs RECIPE</source>
        <translation>commission需要RECIPE</translation>
    </message>
    <message>
        <source>commission: give --auto or --once, not both</source>
        <translation>commission：只能给出--auto或--once中的一个</translation>
    </message>
    <message>
        <source>the serial devices, by what they are</source>
        <translation>本机的串口设备及其身份</translation>
    </message>
    <message>
        <source>Lists each serial device of the machine: the window&apos;s COM number that opens it,
its /dev/serial/by-id name (one that survives re-plugging) and the adapter&apos;s USB
maker, product and serial number. Sends nothing and opens no port.
</source>
        <translation>列出本机的每个串口设备：窗口中打开它的 COM 号、
它的 /dev/serial/by-id 名称（重新插拔后不变）以及适配器的 USB
厂商、产品和序列号。不发送任何数据，也不打开端口。
</translation>
    </message>
    <message>
        <source>csv columns: port,device,by-id,manufacturer,product,serial
</source>
        <translation>csv 列：port,device,by-id,manufacturer,product,serial
</translation>
    </message>
    <message>
        <source>the device server takes nothing more</source>
        <translation>设备服务器不再接收数据</translation>
    </message>
    <message>
        <source>the record: %1</source>
        <translation>记录：%1</translation>
    </message>
    <message>
        <source>the record holds an address change from %1 to %2 without its outcome: a sensor answers at %2; %2 stays taken</source>
        <translation>记录中有一次从%1到%2的地址修改没有结果：地址%2有传感器应答；%2仍算已占用</translation>
    </message>
    <message>
        <source>the record holds an address change from %1 to %2 without its outcome: nothing answers at %2 (the sensor has left the line, or kept its address); %2 stays taken</source>
        <translation>记录中有一次从%1到%2的地址修改没有结果：地址%2无应答（传感器已离开线路，或保留了原地址）；%2仍算已占用</translation>
    </message>
    <message>
        <source>the record holds an address change from %1 to %2 without its outcome: the poll at %2 was not answered cleanly; %2 stays taken</source>
        <translation>记录中有一次从%1到%2的地址修改没有结果：对地址%2的查询没有得到完整应答；%2仍算已占用</translation>
    </message>
    <message>
        <source>, yet it answers at %1</source>
        <translation>，但它在地址%1应答</translation>
    </message>
    <message>
        <source>the record could not be written</source>
        <translation>记录无法写入</translation>
    </message>
    <message>
        <source>address of the sensor, 1 to %1 (default 1); the address read goes
to %2 whatever it is</source>
        <translation>传感器地址，1到%1（默认1）；读地址不论此值
总是发往%2</translation>
    </message>
    <message>
        <source>names &quot;%1&quot; twice in one object (again on line %2)</source>
        <translation>在同一个对象中两次给出&quot;%1&quot;（第二次在第%2行）</translation>
    </message>
    <message>
        <source>
Exit status: 0 success; 1 no valid answer; 2 usage error; 3 the sensor refused, or a
read-back differs; 4 the port could not be opened; 5 the record could not be written;
6 standard output could not be written; 7 a write was clamped at the register&apos;s largest
value.
</source>
        <translation>
退出状态：0成功；1没有有效应答；2用法错误；3传感器拒绝，或读回的值不同；
4无法打开串口；5无法写入记录；6无法写入标准输出；7写入的值被限制为寄存器的最大值。
</translation>
    </message>
    <message>
        <source>write: VALUE &apos;%1&apos; is above what register %2 holds: it was written as %3, the largest value</source>
        <translation>write：VALUE &apos;%1&apos;超出寄存器%2能存的范围：已写为最大值%3</translation>
    </message>
    <message>
        <source>Reads each parameter register (%1) with a request of its own and prints it as the
window&apos;s read-all shows it, in the window&apos;s units: registers %2 as &quot;1.000&quot;, %3 as
&quot;93.4&quot;, the others as whole numbers; in registers 2 to 11 but 3 a value above 30000
counts as negative. Stops at the first register that is not answered.
</source>
        <translation>每个参数寄存器（%1）用一个请求读取，按窗口&quot;全部读取&quot;的显示方式和窗口的单位打印：寄存器%2如&quot;1.000&quot;，
%3如&quot;93.4&quot;，其余为整数；寄存器2到11（3除外）中大于30000的值按负数显示。
遇到第一个未应答的寄存器即停止。
</translation>
    </message>
    <message>
        <source>csv columns: register,value,raw (the register&apos;s own value)
</source>
        <translation>csv列：register,value,raw（寄存器本身的值）
</translation>
    </message>
    <message>
        <source>the time stamps of --format influx: ns (default) or ms</source>
        <translation>--format influx的时间戳：ns（默认）或ms</translation>
    </message>
    <message>
        <source>sensors commissioned: %1 (%2 passed, %3 failed)</source>
        <translation>已调试的传感器：%1 个（%2 个通过，%3 个未通过）</translation>
    </message>
    <message>
        <source>two answers from %1 to %2 came that cannot be told apart (one is the late answer of an earlier request)</source>
        <translation>%1对%2的两个应答无法区分（其中一个是先前请求迟到的应答）</translation>
    </message>
    <message>
        <source>it is no regular file (a FIFO or a device); &apos;-&apos; reads standard input</source>
        <translation>它不是普通文件（是FIFO或设备）；&apos;-&apos;表示读标准输入</translation>
    </message>
    <message>
        <source>it holds %1 bytes, more than the %2 a record may hold</source>
        <translation>它有%1字节，超过记录允许的%2字节</translation>
    </message>
    <message>
        <source>cannot open the record %1: %2</source>
        <translation>无法打开记录 %1：%2</translation>
    </message>
    <message>
        <source>cannot write the record %1: %2</source>
        <translation>无法写入记录 %1：%2</translation>
    </message>
    <message>
        <source>csv columns: time,old_address,new_address,result,reason
Exit status 0 when every sensor passed, 1 when one did not answer, 3 when one
failed a check; 5 when the record cannot be written; 2 for a recipe that is
wrong.
</source>
        <translation>csv列：time,old_address,new_address,result,reason
每个传感器都通过时退出状态为0，有传感器未应答时为1，有传感器检查失败时为3；
记录无法写入时为5；配方有误时为2。
</translation>
    </message>
    <message>
        <source>text (default), csv (with a header line), json (one object a line),
influx (InfluxDB line protocol, for poll) or recipe (read-all&apos;s setup in
the form commission reads)</source>
        <translation>text（默认）、csv（带表头行）、json（每行一个对象）、
influx（InfluxDB行协议，用于poll）或recipe（read-all读出的设置，
按commission读取的配方格式）</translation>
    </message>
    <message>
        <source>write the report to FILE: PDF for a name ending in .pdf, otherwise HTML
(&apos;-&apos; for standard output)</source>
        <translation>把报告写到 FILE：以 .pdf 结尾的文件名为 PDF，否则为 HTML
（&apos;-&apos; 为标准输出）</translation>
    </message>
    <message>
        <source>check the record&apos;s hash chain and say, run by run, which lines were
changed or taken out, instead of writing a report</source>
        <translation>不写报告，而是校验记录的哈希链，逐次运行说明哪些行
被改动或删除</translation>
    </message>
    <message>
        <source>the probe&apos;s serial number, for the record and the report</source>
        <translation>探头的序列号，写入记录和报告</translation>
    </message>
    <message>
        <source>the probe&apos;s tag (where it is known by on site)</source>
        <translation>探头的位号（现场对它的称呼）</translation>
    </message>
    <message>
        <source>the site or location of the probe</source>
        <translation>探头所在的现场或位置</translation>
    </message>
    <message>
        <source>the customer or job number</source>
        <translation>客户或工单号</translation>
    </message>
    <message>
        <source>who calibrates</source>
        <translation>标定人</translation>
    </message>
    <message>
        <source>the reference instrument&apos;s name</source>
        <translation>参考仪器的名称</translation>
    </message>
    <message>
        <source>the reference instrument&apos;s serial number</source>
        <translation>参考仪器的序列号</translation>
    </message>
    <message>
        <source>the number of the reference instrument&apos;s certificate</source>
        <translation>参考仪器的证书编号</translation>
    </message>
    <message>
        <source>when the reference instrument&apos;s calibration is due, YYYY-MM-DD; a date
already past is warned about</source>
        <translation>参考仪器的校准有效期，YYYY-MM-DD；日期已过
时给出警告</translation>
    </message>
    <message>
        <source>the room&apos;s temperature in degrees Celsius</source>
        <translation>环境温度，摄氏度</translation>
    </message>
    <message>
        <source>the room&apos;s relative humidity in percent</source>
        <translation>环境相对湿度，百分数</translation>
    </message>
    <message>
        <source>the largest error a point may read with and pass (percent moisture or
degrees Celsius)</source>
        <translation>一个点判为合格所允许的最大误差（水分百分数或
摄氏度）</translation>
    </message>
    <message>
        <source>with --format recipe: the sensor&apos;s address in the recipe too, so that the
sensor it is put onto takes it</source>
        <translation>与 --format recipe 一起：配方中也写入传感器的地址，使
写入配方的传感器也取得该地址</translation>
    </message>
    <message>
        <source>--format recipe is for read-all only</source>
        <translation>--format recipe 只用于 read-all</translation>
    </message>
    <message>
        <source>report: give --output or --verify, not both</source>
        <translation>report：请给出 --output 或 --verify，不要同时给出</translation>
    </message>
    <message>
        <source>read-all: --with-address needs --format recipe</source>
        <translation>read-all：--with-address 需要 --format recipe</translation>
    </message>
    <message>
        <source>warning: the reference instrument&apos;s calibration was due on %1</source>
        <translation>警告：参考仪器的校准有效期已于 %1 到期</translation>
    </message>
    <message>
        <source>report: cannot write %1: the PDF writer %2 is missing</source>
        <translation>report：无法写入%1：缺少 PDF 生成程序 %2</translation>
    </message>
    <message>
        <source>session %1 (lines %2 to %3)</source>
        <translation>第 %1 次标定（第 %2 至 %3 行）</translation>
    </message>
    <message>
        <source>changed: line %1 is not as written</source>
        <translation>已被改动：第 %1 行与写入时不同</translation>
    </message>
    <message>
        <source>cut: a line before line %1 was taken out, put in or changed</source>
        <translation>链条中断：第 %1 行之前有一行被删除、插入或改动</translation>
    </message>
    <message>
        <source>not chained: written before the record chained its lines</source>
        <translation>未链接：写于记录开始链接各行之前</translation>
    </message>
    <message>
        <source>intact</source>
        <translation>完好</translation>
    </message>
    <message>
        <source>; abandoned: the run has no finished line</source>
        <translation>；已中止：该次运行没有结束行</translation>
    </message>
    <message>
        <source>report: line %1 of %2 is no record line any more</source>
        <translation>report：%2 的第 %1 行已不再是记录行</translation>
    </message>
    <message>
        <source>report: the record %1 was changed after it was written</source>
        <translation>report：记录 %1 在写入后被改动过</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 不带值</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>未知选项 %1</translation>
    </message>
    <message>
        <source>%1: unknown option %2</source>
        <translation>%1：未知选项 %2</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>未知命令 %1</translation>
    </message>
    <message>
        <source>calibrate %1 is not moisture or pt100</source>
        <translation>calibrate %1 不是 moisture 或 pt100</translation>
    </message>
    <message>
        <source>%1 %2 is not a port number from 1 to %3</source>
        <translation>%1 %2 不是1到%3的端口号</translation>
    </message>
    <message>
        <source>%1 %2 is not a time-out in milliseconds</source>
        <translation>%1 %2 不是以毫秒计的超时</translation>
    </message>
    <message>
        <source>%1 %2 is not a number from 0 to %3</source>
        <translation>%1 %2 不是0到%3的数</translation>
    </message>
    <message>
        <source>%1 %2 is not an interval in milliseconds</source>
        <translation>%1 %2 不是以毫秒计的间隔</translation>
    </message>
    <message>
        <source>%1 %2 is not a whole number of polls</source>
        <translation>%1 %2 不是查询次数的整数</translation>
    </message>
    <message>
        <source>%1 %2 is not an address from %3 to %4</source>
        <translation>%1 %2 不是%3到%4的地址</translation>
    </message>
    <message>
        <source>%1 %2 is not a gap in milliseconds</source>
        <translation>%1 %2 不是以毫秒计的间隙</translation>
    </message>
    <message>
        <source>%1 %2 is not a number of rounds from 1</source>
        <translation>%1 %2 不是从1起的轮数</translation>
    </message>
    <message>
        <source>--baud %1 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)</source>
        <translation>--baud %1 不是串口提供的波特率（4800、9600、14400、19200……）</translation>
    </message>
    <message>
        <source>--bauds %1: %2 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)</source>
        <translation>--bauds %1：%2 不是串口提供的波特率（4800、9600、14400、19200……）</translation>
    </message>
    <message>
        <source>--bauds %1 names %2 twice</source>
        <translation>--bauds %1 两次列出 %2</translation>
    </message>
    <message>
        <source>--station %1: %2 is neither a station nor a range A-B of stations, %3 to %4</source>
        <translation>--station %1：%2 既不是站号，也不是%3到%4之间的站号范围 A-B</translation>
    </message>
    <message>
        <source>--station %1: the range %2 runs downwards</source>
        <translation>--station %1：范围 %2 是递减的</translation>
    </message>
    <message>
        <source>--station %1: station %2 is listed twice</source>
        <translation>--station %1：站 %2 列出了两次</translation>
    </message>
    <message>
        <source>--station %1 is not a number</source>
        <translation>--station %1 不是数字</translation>
    </message>
    <message>
        <source>--station 0 is the broadcast address: no sensor answers it, and nothing is written to it</source>
        <translation>--station 0 是广播地址：没有传感器应答它，也不向它写入任何内容</translation>
    </message>
    <message>
        <source>--station %1 is not an address from 1 to %2 (the address read goes to %3 by itself)</source>
        <translation>--station %1 不是1到%2的地址（读地址本身发往%3）</translation>
    </message>
    <message>
        <source>%1: --station takes one station here; a list is for poll, read, read-all and voltage</source>
        <translation>%1：此处 --station 只接受一个站；站号列表用于 poll、read、read-all 和 voltage</translation>
    </message>
    <message>
        <source>--tcp %1 is not HOST:PORT</source>
        <translation>--tcp %1 不是 HOST:PORT</translation>
    </message>
    <message>
        <source>--tcp %1 is not HOST:PORT: an IPv6 address goes in brackets, [::1]:502</source>
        <translation>--tcp %1 不是 HOST:PORT：IPv6 地址要放在方括号中，如 [::1]:502</translation>
    </message>
    <message>
        <source>--tcp %1 is not HOST:PORT with a port from 1 to 65535</source>
        <translation>--tcp %1 不是端口为1到65535的 HOST:PORT</translation>
    </message>
    <message>
        <source>--format %1 is not text, csv, json or influx</source>
        <translation>--format %1 不是 text、csv、json 或 influx</translation>
    </message>
    <message>
        <source>--precision %1 is not ns or ms</source>
        <translation>--precision %1 不是 ns 或 ms</translation>
    </message>
    <message>
        <source>%1: --format influx is for poll</source>
        <translation>%1：--format influx 只用于 poll</translation>
    </message>
    <message>
        <source>--session %1 is not a session number from 1</source>
        <translation>--session %1 不是从1起的会话编号</translation>
    </message>
    <message>
        <source>--language %1 is not zh or en</source>
        <translation>--language %1 不是 zh 或 en</translation>
    </message>
    <message>
        <source>%1 %2 is not two numbers joined by &apos;:&apos;</source>
        <translation>%1 %2 不是用“:”连接的两个数</translation>
    </message>
    <message>
        <source>--points %1 needs six points M:V, not %2</source>
        <translation>--points %1 需要六个点 M:V，而不是 %2 个</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a register number</source>
        <translation>%1：REG %2 不是寄存器号</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a voltage register (%3)</source>
        <translation>%1：REG %2 不是电压寄存器（%3）</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a parameter register (%3)</source>
        <translation>%1：REG %2 不是参数寄存器（%3）</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a parameter register (%3); the voltage command reads it</source>
        <translation>%1：REG %2 不是参数寄存器（%3）；voltage 命令读取它</translation>
    </message>
    <message>
        <source>%1: unexpected argument %2</source>
        <translation>%1：多余的参数 %2</translation>
    </message>
    <message>
        <source>%1 needs at least one REG</source>
        <translation>%1 至少需要一个 REG</translation>
    </message>
    <message>
        <source>scan: --from %1 lies above --to %2</source>
        <translation>scan：--from %1 大于 --to %2</translation>
    </message>
    <message>
        <source>--reference-due %1 is not a date YYYY-MM-DD</source>
        <translation>--reference-due %1 不是 YYYY-MM-DD 格式的日期</translation>
    </message>
    <message>
        <source>%1 %2 is not a number</source>
        <translation>%1 %2 不是数字</translation>
    </message>
    <message>
        <source>%1 %2 is not a number from 0</source>
        <translation>%1 %2 不是从0起的数</translation>
    </message>
    <message>
        <source>--points: point %1</source>
        <translation>--points：第%1点</translation>
    </message>
    <message>
        <source>Writes one session of the calibration record RECORD (written by --record or by the
window&apos;s calibration assistant) as a report laid out as a calibration certificate:
the probe and the job, the reference instrument, the conditions, each point&apos;s
reference, reading as found and as left, errors and verdict, the registers before
and after, and lines to sign. A FILE ending in .pdf gets the window&apos;s PDF, any
other name printable HTML. With --verify it checks the record&apos;s hash chain
instead. Sends nothing.
</source>
        <translation>把标定记录 RECORD（由 --record 或窗口的标定向导写入）中的一次标定写成按校准证书
排版的报告：探头与工单、参考仪器、环境条件、各点的参考值、标定前与标定后的读数、
误差和判定、标定前后的寄存器以及签名行。以 .pdf 结尾的 FILE 得到与窗口相同的
PDF，其他文件名得到可打印的 HTML。使用 --verify 时改为校验记录的哈希链。
不发送任何请求。
</translation>
    </message>
    <message>
        <source>Exit status 2 when RECORD cannot be read or holds no such session; with
--verify 3 when a line was changed or the chain is broken.
</source>
        <translation>RECORD 无法读取或没有该次标定时退出状态为 2；使用 --verify 时，若有行被改动
或链条中断，退出状态为 3。
</translation>
    </message>
    <message>
        <source>read-all: --format recipe takes one station</source>
        <translation>read-all：--format recipe 只用于一个站号</translation>
    </message>
    <message>
        <source>station %1 did not answer in %2 rounds: no longer asked</source>
        <translation>站%1连续%2轮没有应答：不再询问</translation>
    </message>
    <message>
        <source>the address read (to address 250) at %1 Bd was answered garbled: more than one sensor on the line?</source>
        <translation>%1波特下的读地址（发往地址250）得到乱码应答：线路上有不止一个传感器？</translation>
    </message>
    <message>
        <source>no sensor answered the address read (to address 250) at %1 Bd</source>
        <translation>%1波特下没有传感器应答读地址（发往地址250）</translation>
    </message>
    <message>
        <source>the line cannot be set to %1 Bd</source>
        <translation>线路无法设为%1波特</translation>
    </message>
    <message>
        <source>put the next sensor on the line and press Enter (Ctrl+C ends)</source>
        <translation>请把下一个传感器接到线路上并按回车（Ctrl+C 结束）</translation>
    </message>
    <message>
        <source>commission: the recipe was not read</source>
        <translation>commission：配方未读入</translation>
    </message>
    <message>
        <source>the sensor answered the address read with address %1, which is no sensor&apos;s address</source>
        <translation>传感器对读地址的应答是地址%1，这不是传感器的地址</translation>
    </message>
    <message>
        <source>%1: stopped after register %2, the sensor holds what was written up to it</source>
        <translation>%1：在寄存器%2之后停止，传感器保存着到此为止写入的值</translation>
    </message>
    <message>
        <source>cannot write standard output: %1</source>
        <translation>无法写入标准输出：%1</translation>
    </message>
    <message>
        <source>--- %1 statistics ---</source>
        <translation>--- %1 统计 ---</translation>
    </message>
    <message>
        <source>%1 requests: answered %2, time-outs %3, CRC errors %4, exceptions %5, other stations %6, echoes %7</source>
        <translation>%1 次请求：应答 %2，超时 %3，CRC 错误 %4，异常 %5，其他站 %6，回显 %7</translation>
    </message>
    <message>
        <source>response time: median %1 ms, 99th percentile %2 ms</source>
        <translation>响应时间：中位数 %1 ms，第 99 百分位 %2 ms</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>标定向导…</source>
        <translation>标定向导…</translation>
    </message>
    <message>
        <source>通过网络连接…</source>
        <translation>通过网络连接…</translation>
    </message>
</context>
<context>
    <name>DeviceWatch</name>
    <message>
        <source>the adapter was unplugged or the line hung up</source>
        <translation>适配器已拔出，或线路已挂断</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>数据采集通讯状态指示</translation>
    </message>
    <message>
        <source>读出</source>
        <translation>读出</translation>
    </message>
    <message>
        <source>设置</source>
        <extracomment>A parameter row&apos;s button that writes the field&apos;s value into the sensor&apos;s register.</extracomment>
        <translation>设置</translation>
    </message>
    <message>
        <source>TR58H61体积比水分温度传感器</source>
        <translation>TR58H61体积比水分温度传感器</translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation>MODBUS设置</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>设备地址</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation>功 能 码</translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation>超始地址</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>数据长度</translation>
    </message>
    <message>
        <source>观察窗</source>
        <translation>观察窗</translation>
    </message>
    <message>
        <source>运行状态指示</source>
        <translation>运行状态指示</translation>
    </message>
    <message>
        <source>误码率</source>
        <translation>误码率</translation>
    </message>
    <message>
        <source>测试统计</source>
        <translation>测试统计</translation>
    </message>
    <message>
        <source>水  分</source>
        <translation>水  分</translation>
    </message>
    <message>
        <source>温  度</source>
        <translation>温  度</translation>
    </message>
    <message>
        <source>水分量程缩放系数</source>
        <translation>水分量程缩放系数</translation>
    </message>
    <message>
        <source>气     压</source>
        <translation>气     压</translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation>定时时长(ms)</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>单次</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>二次开发命令观察窗口</source>
        <translation>二次开发命令观察窗口</translation>
    </message>
    <message>
        <source>发送命令:</source>
        <translation>发送命令:</translation>
    </message>
    <message>
        <source>接收命令:</source>
        <translation>接收命令:</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>串口号</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>保存设置</translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation>设备地址修改操作</translation>
    </message>
    <message>
        <source>将地址       改为</source>
        <translation>将地址       改为</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>读地址</source>
        <translation>读地址</translation>
    </message>
    <message>
        <source>地址值范围为：1-249</source>
        <translation>地址值范围为：1-249</translation>
    </message>
    <message>
        <source>土壤水分参数设置</source>
        <translation>土壤水分参数设置</translation>
    </message>
    <message>
        <source>读写参数</source>
        <translation>读写参数</translation>
    </message>
    <message>
        <source>实时数据读取</source>
        <translation>实时数据读取</translation>
    </message>
    <message>
        <source>读电压</source>
        <translation>读电压</translation>
    </message>
    <message>
        <source>读取所有参数</source>
        <translation>读取所有参数</translation>
    </message>
    <message>
        <source>计 算 系 数</source>
        <translation>计 算 系 数</translation>
    </message>
    <message>
        <source>温度两点法校准</source>
        <translation>温度两点法校准</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>低温点</translation>
    </message>
    <message>
        <source>1.将PT100放入低温环境中，比如零度冰水混合物中，用精确的万用                                                             表量出此时的电阻值 RL=</source>
        <translation>1.将PT100放入低温环境中，比如零度冰水混合物中，用精确的万用                                                             表量出此时的电阻值 RL=</translation>
    </message>
    <message>
        <source>2.读出此时的电压参数值 RB=</source>
        <translation>2.读出此时的电压参数值 RB=</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>高温点</translation>
    </message>
    <message>
        <source>1.将PT100放入50环境中，用精确万用表量出此时的电阻值                                                                       RH=</source>
        <translation>1.将PT100放入50环境中，用精确万用表量出此时的电阻值                                                                       RH=</translation>
    </message>
    <message>
        <source>2.读出此时的电压参数值 RA=</source>
        <translation>2.读出此时的电压参数值 RA=</translation>
    </message>
    <message>
        <source>参数校正前一定要先参数复位，再接入标准电阻</source>
        <translation>参数校正前一定要先参数复位，再接入标准电阻</translation>
    </message>
    <message>
        <source>斜率计算公式：LA=(RH-RL)/(RA-RB)</source>
        <translation>斜率计算公式：LA=(RH-RL)/(RA-RB)</translation>
    </message>
    <message>
        <source>偏移量计算公式：OF=RH-RA*LA</source>
        <translation>偏移量计算公式：OF=RH-RA*LA</translation>
    </message>
    <message>
        <source>此值为10000时，实际系数为1，LA&apos;=LA/10000(值范围为5000-65530)</source>
        <translation>此值为10000时，实际系数为1，LA&apos;=LA/10000(值范围为5000-65530)</translation>
    </message>
    <message>
        <source>值范围为-20000到20000</source>
        <translation>值范围为-20000到20000</translation>
    </message>
    <message>
        <source>计算参数</source>
        <translation>计算参数</translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation>参数复位</translation>
    </message>
    <message>
        <source>设备地址</source>
        <comment>tooltip</comment>
        <translation>设备地址</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <comment>tooltip</comment>
        <translation>功 能 码</translation>
    </message>
    <message>
        <source>超始地址</source>
        <comment>tooltip</comment>
        <translation>超始地址</translation>
    </message>
    <message>
        <source>数据长度</source>
        <comment>tooltip</comment>
        <translation>数据长度</translation>
    </message>
    <message>
        <source>水  分</source>
        <comment>tooltip</comment>
        <translation>水  分</translation>
    </message>
    <message>
        <source>温  度</source>
        <comment>tooltip</comment>
        <translation>温  度</translation>
    </message>
    <message>
        <source>单次</source>
        <comment>tooltip</comment>
        <translation>单次</translation>
    </message>
    <message>
        <source>循环</source>
        <comment>tooltip</comment>
        <translation>循环</translation>
    </message>
    <message>
        <source>发送命令:</source>
        <comment>tooltip</comment>
        <translation>发送命令:</translation>
    </message>
    <message>
        <source>接收命令:</source>
        <comment>tooltip</comment>
        <translation>接收命令:</translation>
    </message>
    <message>
        <source>保存设置</source>
        <comment>tooltip</comment>
        <translation>保存设置</translation>
    </message>
    <message>
        <source>执行</source>
        <comment>tooltip</comment>
        <translation>执行</translation>
    </message>
    <message>
        <source>读地址</source>
        <comment>tooltip</comment>
        <translation>读地址</translation>
    </message>
    <message>
        <source>读出</source>
        <comment>tooltip</comment>
        <translation>读出</translation>
    </message>
    <message>
        <source>设置</source>
        <comment>tooltip</comment>
        <translation>设置</translation>
    </message>
    <message>
        <source>读电压</source>
        <comment>tooltip</comment>
        <translation>读电压</translation>
    </message>
    <message>
        <source>计 算 系 数</source>
        <comment>tooltip</comment>
        <translation>计 算 系 数</translation>
    </message>
    <message>
        <source>计算参数</source>
        <comment>tooltip</comment>
        <translation>计算参数</translation>
    </message>
    <message>
        <source>参数复位</source>
        <comment>tooltip</comment>
        <translation>参数复位</translation>
    </message>
    <message>
        <source>新地址为 1 到 35：本窗口只接受这些（Modbus 允许 1 到 247，读地址发往 250）</source>
        <translation>新地址为 1 到 35：本窗口只接受这些（Modbus 允许 1 到 247，读地址发往 250）</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>你输入的%1格式有误!</source>
        <translation>你输入的%1格式有误!</translation>
    </message>
    <message>
        <source>第%1点水分值</source>
        <translation>第%1点水分值</translation>
    </message>
    <message>
        <source>第%1点电压值</source>
        <translation>第%1点电压值</translation>
    </message>
    <message>
        <source>缩放系数%1计算溢出，请检查第%2点和第%3点的输入值</source>
        <translation>缩放系数%1计算溢出，请检查第%2点和第%3点的输入值</translation>
    </message>
    <message>
        <source>斜率LA计算溢出，请检查低温点和高温点的输入值</source>
        <translation>斜率LA计算溢出，请检查低温点和高温点的输入值</translation>
    </message>
    <message>
        <source>偏移量OF计算溢出，请检查高温点的输入值</source>
        <translation>偏移量OF计算溢出，请检查高温点的输入值</translation>
    </message>
    <message>
        <source>低温点电阻值</source>
        <translation>低温点电阻值</translation>
    </message>
    <message>
        <source>低温点电压参数值</source>
        <translation>低温点电压参数值</translation>
    </message>
    <message>
        <source>高温点电阻值</source>
        <translation>高温点电阻值</translation>
    </message>
    <message>
        <source>高温点电压参数值</source>
        <translation>高温点电压参数值</translation>
    </message>
    <message>
        <source>除数不能为零</source>
        <translation>除数不能为零</translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation>打开串口出错，请确定串口是否已被占用</translation>
    </message>
    <message>
        <source>PX4719E土壤水分温度传感器工具软件</source>
        <translation>PX4719E土壤水分温度传感器工具软件</translation>
    </message>
    <message>
        <source>请选择端口</source>
        <translation>请选择端口</translation>
    </message>
    <message>
        <source>所选的串行端口已被其他设备所使用!</source>
        <translation>所选的串行端口已被其他设备所使用!</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>系统信息</translation>
    </message>
    <message>
        <source>串口设置保存失败：%1</source>
        <translation>串口设置保存失败：%1</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>系统提示</translation>
    </message>
    <message>
        <source>串口设置保存成功</source>
        <translation>串口设置保存成功</translation>
    </message>
    <message>
        <source>串口已重新打开。</source>
        <translation>串口已重新打开。</translation>
    </message>
</context>
<context>
    <name>NetworkDialog</name>
    <message>
        <source>通过网络连接</source>
        <translation>通过网络连接</translation>
    </message>
    <message>
        <source>主机：</source>
        <translation>主机：</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>RS-485 设备服务器或现场站的 RTU over TCP 入口：主机名、IPv4 或 IPv6 地址</source>
        <translation>RS-485 设备服务器或现场站的 RTU over TCP 入口：主机名、IPv4 或 IPv6 地址</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>改用串口</source>
        <translation>改用串口</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>端口应为 1 到 65535 之间的整数：%1</source>
        <translation>端口应为 1 到 65535 之间的整数：%1</translation>
    </message>
    <message>
        <source>请输入主机名或地址</source>
        <translation>请输入主机名或地址</translation>
    </message>
    <message>
        <source>不是主机名或地址：%1</source>
        <translation>不是主机名或地址：%1</translation>
    </message>
</context>
<context>
    <name>PortOpenFailure</name>
    <message>
        <source>No such device: plug the adapter in, or name its device in TR58H61_COM&lt;n&gt;.</source>
        <translation>No such device: plug the adapter in, or name its device in TR58H61_COM&lt;n&gt;.</translation>
    </message>
    <message>
        <source>The device belongs to group %1: run  sudo usermod -aG %1 $USER  and log in again.</source>
        <translation>The device belongs to group %1: run  sudo usermod -aG %1 $USER  and log in again.</translation>
    </message>
    <message>
        <source>Another program holds the port: close it, then choose the port again.</source>
        <translation>Another program holds the port: close it, then choose the port again.</translation>
    </message>
    <message>
        <source>Held by %1: close it, then choose the port again.</source>
        <translation>Held by %1: close it, then choose the port again.</translation>
    </message>
    <message>
        <source>The lock file %1 was left by a process that no longer exists; an administrator can remove it:  sudo rm %1</source>
        <translation>The lock file %1 was left by a process that no longer exists; an administrator can remove it:  sudo rm %1</translation>
    </message>
    <message>
        <source>Check that the station or device server runs and the host and port are right; the line reconnects when it answers.</source>
        <translation>请确认站点服务或设备服务器正在运行，主机和端口无误；线路一旦应答即会重新连接。</translation>
    </message>
</context>
<context>
    <name>Refusal</name>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation>你输入的设备地址格式有误!</translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation>你输入的功能码格式有误!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation>你输入的数据长度格式有误!</translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation>你输入的起始地址格式有误!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-7!</source>
        <translation>你输入的数据长度格式有误,正确的值应该为1-7!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <extracomment>The range says 100 although 50 is accepted: the sensor tool has always said so.</extracomment>
        <translation>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</translation>
    </message>
    <message>
        <source>你输入的值有误!</source>
        <translation>你输入的值有误!</translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation>你输入的原设备地址格式有误!</translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation>你输入的目标设备地址格式有误!</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-35</source>
        <translation>请指定正确的设备地址，正确值范围为1-35</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-35!</source>
        <translation>请指定正确的设备地址，正确值范围为1-35!</translation>
    </message>
</context>
<context>
    <name>Registers</name>
    <message>
        <source>缩放系数1</source>
        <translation>缩放系数1</translation>
    </message>
    <message>
        <source>缩放系数2</source>
        <translation>缩放系数2</translation>
    </message>
    <message>
        <source>缩放系数3</source>
        <translation>缩放系数3</translation>
    </message>
    <message>
        <source>缩放系数4</source>
        <translation>缩放系数4</translation>
    </message>
    <message>
        <source>缩放系数5</source>
        <translation>缩放系数5</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation>电压最大值</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation>电压最小值</translation>
    </message>
    <message>
        <source>电压值</source>
        <translation>电压值</translation>
    </message>
    <message>
        <source>%,空气中电压</source>
        <translation>%,空气中电压</translation>
    </message>
    <message>
        <source>%,湿土电压</source>
        <translation>%,湿土电压</translation>
    </message>
    <message>
        <source>%,超湿土电压</source>
        <translation>%,超湿土电压</translation>
    </message>
    <message>
        <source>%,饱和土电压</source>
        <translation>%,饱和土电压</translation>
    </message>
    <message>
        <source>斜率   LA=</source>
        <translation>斜率   LA=</translation>
    </message>
    <message>
        <source>偏移量 OF=</source>
        <translation>偏移量 OF=</translation>
    </message>
    <message>
        <source>缩放系数1</source>
        <comment>tooltip</comment>
        <translation>缩放系数1</translation>
    </message>
    <message>
        <source>缩放系数2</source>
        <comment>tooltip</comment>
        <translation>缩放系数2</translation>
    </message>
    <message>
        <source>缩放系数3</source>
        <comment>tooltip</comment>
        <translation>缩放系数3</translation>
    </message>
    <message>
        <source>缩放系数4</source>
        <comment>tooltip</comment>
        <translation>缩放系数4</translation>
    </message>
    <message>
        <source>缩放系数5</source>
        <comment>tooltip</comment>
        <translation>缩放系数5</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <comment>tooltip</comment>
        <translation>电压最大值</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <comment>tooltip</comment>
        <translation>电压最小值</translation>
    </message>
    <message>
        <source>%,空气中电压</source>
        <comment>tooltip</comment>
        <translation>%,空气中电压</translation>
    </message>
    <message>
        <source>%,湿土电压</source>
        <comment>tooltip</comment>
        <translation>%,湿土电压</translation>
    </message>
    <message>
        <source>%,超湿土电压</source>
        <comment>tooltip</comment>
        <translation>%,超湿土电压</translation>
    </message>
    <message>
        <source>%,饱和土电压</source>
        <comment>tooltip</comment>
        <translation>%,饱和土电压</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>tr58h61-station: %1
See tr58h61-station --help.
</source>
        <translation>tr58h61-station：%1
请参阅 tr58h61-station --help。
</translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <translation>无法启动：%1</translation>
    </message>
    <message>
        <source>--config needs a file</source>
        <translation>--config 需要一个文件</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>未知参数“%1”</translation>
    </message>
    <message>
        <source>Usage: tr58h61-station [--config FILE] [--check-config | --status]
Polls every TR58H61 sensor on every line of the configuration and publishes the readings
to an MQTT broker, with Home Assistant discovery; a reading is kept on disk until the
broker has it.

  --config FILE    the configuration (default /etc/tr58h61/station.yaml)
  --check-config   say what is wrong with the file and where; exit 2, or 0 when it is fine
  --status         print the running service&apos;s counters per station
  --help, --version

SIGHUP reads the file again; SIGTERM ends the service. See tr58h61-station(1).
</source>
        <translation>用法：tr58h61-station [--config 文件] [--check-config | --status]
按配置轮询每条线路上的每个 TR58H61 传感器，并将读数发布到 MQTT 代理，
支持 Home Assistant 自动发现；读数在代理收到之前保存在磁盘上。

  --config 文件    配置文件（默认 /etc/tr58h61/station.yaml）
  --check-config   指出文件中的错误及其位置；有错时退出码为 2，无误时为 0
  --status         显示正在运行的服务中每个站点的计数
  --help, --version

SIGHUP 重新读取文件；SIGTERM 结束服务。参见 tr58h61-station(1)。
</translation>
    </message>
    <message>
        <source>%1: %2 (is the service running?)</source>
        <translation>%1：%2（服务在运行吗？）</translation>
    </message>
    <message>
        <source>station %1, written %2, pid %3</source>
        <translation>站点 %1，写于 %2，进程 %3</translation>
    </message>
    <message>
        <source>broker %1; queue %2 readings to send, %3 bytes, %4 dropped</source>
        <translation>代理 %1；队列中待发送读数 %2 条，%3 字节，已丢弃 %4 条</translation>
    </message>
    <message>
        <source>(lost)</source>
        <translation>（断开）</translation>
    </message>
    <message>
        <source>queue full: the %1 oldest readings not yet sent were dropped</source>
        <translation>队列已满：丢弃了 %1 条最早的未发送读数</translation>
    </message>
    <message>
        <source>%1 readings in the queue from before, to be sent first</source>
        <translation>队列中有之前的 %1 条读数，将先发送</translation>
    </message>
    <message>
        <source>broker %1 connected</source>
        <translation>已连接代理 %1</translation>
    </message>
    <message>
        <source>broker %1 lost: %2; readings are kept until it is back</source>
        <translation>与代理 %1 的连接断开：%2；读数保留到连接恢复</translation>
    </message>
    <message>
        <source>broker %1 cannot be reached: %2; readings are kept until it can</source>
        <translation>无法连接代理 %1：%2；读数保留到可以连接为止</translation>
    </message>
    <message>
        <source>line %1 open on %2</source>
        <translation>线路 %1 已在 %2 上打开</translation>
    </message>
    <message>
        <source>line %1 cannot be opened: %2; tried again every second</source>
        <translation>线路 %1 无法打开：%2；每秒重试一次</translation>
    </message>
    <message>
        <source>line %1 lost: %2</source>
        <translation>线路 %1 断开：%2</translation>
    </message>
    <message>
        <source>sensor %1 online</source>
        <translation>传感器 %1 在线</translation>
    </message>
    <message>
        <source>sensor %1 offline: no answer to %2 polls in a row</source>
        <translation>传感器 %1 离线：连续 %2 次轮询无应答</translation>
    </message>
    <message>
        <source>a reading could not be stored: %1</source>
        <translation>读数无法保存：%1</translation>
    </message>
    <message>
        <source>readings are stored again</source>
        <translation>读数恢复保存</translation>
    </message>
    <message>
        <source>the configuration was not read again: %1; the running one stays</source>
        <translation>未重新读取配置：%1；继续使用当前配置</translation>
    </message>
    <message>
        <source>the broker cannot be reached: %1</source>
        <translation>无法连接代理：%1</translation>
    </message>
    <message>
        <source>configuration read again: %1 lines added, %2 changed, %3 removed</source>
        <translation>已重新读取配置：新增 %1 条线路，更改 %2 条，删除 %3 条</translation>
    </message>
    <message>
        <source>state_directory changed: the queue stays in %1 until the next start</source>
        <translation>state_directory 已更改：队列在下次启动前仍保留在 %1</translation>
    </message>
</context>
<context>
    <name>StationConfig</name>
    <message>
        <source>cannot read it: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>larger than 4 MiB</source>
        <translation>大于 4 MiB</translation>
    </message>
    <message>
        <source>not YAML: %1</source>
        <translation>不是有效的 YAML：%1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>%1 must be a map of keys, not %2</source>
        <translation>%1 必须是键的映射，而不是%2</translation>
    </message>
    <message>
        <source>a key of %1 must be a plain name</source>
        <translation>%1 的键必须是普通名称</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is given twice in %2</source>
        <translation>“%1”在%2中出现了两次</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot; in %2</source>
        <translation>%2中有未知的键“%1”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a value, not %2</source>
        <translation>“%1”必须是一个值，而不是%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must not be empty</source>
        <translation>“%1”不能为空</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a NUL character</source>
        <translation>“%1”含有 NUL 字符</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a whole number from %2 to %3, not &quot;%4&quot;</source>
        <translation>“%1”必须是 %2 到 %3 的整数，而不是“%4”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>“%1”必须是 %2 到 %3 的数，而不是“%4”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be true or false, not &quot;%2&quot;</source>
        <translation>“%1”必须是 true 或 false，而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is longer than 64 characters</source>
        <translation>“%1”超过 64 个字符</translation>
    </message>
    <message>
        <source>&quot;%1&quot; may hold only letters, digits, - and _, not &quot;%2&quot;</source>
        <translation>“%1”只能包含字母、数字、- 和 _，而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (an IPv6 address in brackets), not &quot;%2&quot;</source>
        <translation>“%1”必须是 host:port（IPv6 地址放在方括号内），而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (one colon before the port), not &quot;%2&quot;</source>
        <translation>“%1”必须是 host:port（端口前只有一个冒号），而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (no host), not &quot;%2&quot;</source>
        <translation>“%1”必须是 host:port（缺少主机），而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (the port a number from 1 to 65535), not &quot;%2&quot;</source>
        <translation>“%1”必须是 host:port（端口为 1 到 65535 的数），而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a topic without + or #, empty levels or a / at either end, not &quot;%2&quot;</source>
        <translation>“%1”必须是不含 + 或 #、没有空层级、两端没有 / 的主题，而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an absolute path, not &quot;%2&quot;</source>
        <translation>“%1”必须是绝对路径，而不是“%2”</translation>
    </message>
    <message>
        <source>&quot;tls&quot; needs both cert_file and key_file, or neither</source>
        <translation>“tls”需要同时给出 cert_file 和 key_file，或者都不给</translation>
    </message>
    <message>
        <source>a password is not kept in this file: give password_file, a file only the service&apos;s user may read</source>
        <translation>密码不写在此文件中：请给出 password_file，即只有服务的用户可读的文件</translation>
    </message>
    <message>
        <source>&quot;password_file&quot; needs a username</source>
        <translation>“password_file”需要用户名</translation>
    </message>
    <message>
        <source>each of &quot;stations&quot; must be a station or a range</source>
        <translation>“stations”的每一项必须是一个站号或一个范围</translation>
    </message>
    <message>
        <source>&quot;stations&quot;: &quot;%1&quot; is neither a station (1 to 247) nor a range A-B</source>
        <translation>“stations”：“%1”既不是站号（1 到 247），也不是范围 A-B</translation>
    </message>
    <message>
        <source>&quot;stations&quot;: the range &quot;%1&quot; runs downwards</source>
        <translation>“stations”：范围“%1”是递减的</translation>
    </message>
    <message>
        <source>&quot;stations&quot;: station %1 is listed twice</source>
        <translation>“stations”：站号 %1 列出了两次</translation>
    </message>
    <message>
        <source>&quot;lines&quot; must be a list of lines</source>
        <translation>“lines”必须是线路的列表</translation>
    </message>
    <message>
        <source>a line needs a name</source>
        <translation>线路需要名称</translation>
    </message>
    <message>
        <source>line &quot;%1&quot; needs either device (a serial device) or tcp (host:port)</source>
        <translation>线路“%1”需要 device（串口设备）或 tcp（host:port）之一</translation>
    </message>
    <message>
        <source>line &quot;%1&quot; needs stations, as &quot;1-8&quot;</source>
        <translation>线路“%1”需要 stations，例如“1-8”</translation>
    </message>
    <message>
        <source>two lines are named &quot;%1&quot;</source>
        <translation>有两条线路都名为“%1”</translation>
    </message>
    <message>
        <source>two lines use %1</source>
        <translation>有两条线路都使用 %1</translation>
    </message>
    <message>
        <source>the file needs a name for the station</source>
        <translation>文件需要给出站点的名称</translation>
    </message>
    <message>
        <source>the file needs lines</source>
        <translation>文件需要 lines</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an IP address and port, such as 127.0.0.1:%2, not a name</source>
        <translation>“%1”必须是 IP 地址和端口，例如 127.0.0.1:%2，而不是名称</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs listen (host:port)</source>
        <translation>“%1”需要 listen（host:port）</translation>
    </message>
    <message>
        <source>&quot;allow&quot; lists networks such as 192.168.1.0/24</source>
        <translation>“allow”列出网络，例如 192.168.1.0/24</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no network (such as 192.168.1.0/24 or fd00::/8)</source>
        <translation>“%1”不是网络（例如 192.168.1.0/24 或 fd00::/8）</translation>
    </message>
    <message>
        <source>&quot;url&quot; must be InfluxDB&apos;s address, such as http://127.0.0.1:8086 (no user or password in it), not &quot;%1&quot;</source>
        <translation>“url”必须是 InfluxDB 的地址，例如 http://127.0.0.1:8086（其中不含用户或密码），而不是“%1”</translation>
    </message>
    <message>
        <source>&quot;influxdb&quot; needs url</source>
        <translation>“influxdb”需要 url</translation>
    </message>
    <message>
        <source>&quot;influxdb&quot; has a password_file but no username</source>
        <translation>“influxdb”有 password_file 但没有用户名</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>a line</source>
        <translation>线路</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>a map</source>
        <translation>映射</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (a host name or address), not &quot;%2&quot;</source>
        <translation>“%1”必须是 host:port（主机名或地址），而不是“%2”</translation>
    </message>
</context>
<context>
    <name>ToolApp</name>
    <message>
        <source>记录到文件</source>
        <translation>记录到文件</translation>
    </message>
    <message>
        <source>CSV (*.csv);;JSON lines (*.jsonl)</source>
        <translation>CSV (*.csv);;JSON lines (*.jsonl)</translation>
    </message>
    <message>
        <source>趋势图…</source>
        <translation>趋势图…</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>线路统计…</source>
        <translation>线路统计…</translation>
    </message>
</context>
<context>
    <name>window::LogControl</name>
    <message>
        <source>无法打开记录文件 %1：%2</source>
        <translation>无法打开记录文件 %1：%2</translation>
    </message>
    <message>
        <source>记录到文件…</source>
        <translation>记录到文件…</translation>
    </message>
    <message>
        <source>记录文件 %1 写入失败：%2。记录已停止。</source>
        <translation>记录文件 %1 写入失败：%2。记录已停止。</translation>
    </message>
</context>
<context>
    <name>window::StatsWindow</name>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>线路统计</source>
        <translation>线路统计</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>请求</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>应答</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>CRC错误</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>异常应答</translation>
    </message>
    <message>
        <source>其他站号应答</source>
        <translation>其他站号应答</translation>
    </message>
    <message>
        <source>回波</source>
        <translation>回波</translation>
    </message>
    <message>
        <source>响应时间中位数</source>
        <translation>响应时间中位数</translation>
    </message>
    <message>
        <source>响应时间99%分位</source>
        <translation>响应时间99%分位</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>window::TrendWindow</name>
    <message>
        <source>趋势图</source>
        <translation>趋势图</translation>
    </message>
    <message>
        <source>最近1分钟</source>
        <translation>最近1分钟</translation>
    </message>
    <message>
        <source>最近5分钟</source>
        <translation>最近5分钟</translation>
    </message>
    <message>
        <source>最近15分钟</source>
        <translation>最近15分钟</translation>
    </message>
    <message>
        <source>最近60分钟</source>
        <translation>最近60分钟</translation>
    </message>
    <message>
        <source>打开以来全部</source>
        <translation>打开以来全部</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>导出图片…</source>
        <translation>导出图片…</translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation>导出CSV…</translation>
    </message>
    <message>
        <source>水分 (%)</source>
        <translation>水分 (%)</translation>
    </message>
    <message>
        <source>温度 (℃)</source>
        <translation>温度 (℃)</translation>
    </message>
    <message>
        <source>水分</source>
        <translation>水分</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>%1 最小 %2 最大 %3 平均 %4 %5</source>
        <translation>%1 最小 %2 最大 %3 平均 %4 %5</translation>
    </message>
    <message>
        <source>%1 无读数</source>
        <translation>%1 无读数</translation>
    </message>
    <message>
        <source>尚无读数</source>
        <translation>尚无读数</translation>
    </message>
    <message>
        <source>最新一次轮询无应答</source>
        <translation>最新一次轮询无应答</translation>
    </message>
    <message>
        <source>水分 %1 %</source>
        <translation>水分 %1 %</translation>
    </message>
    <message>
        <source>温度 %1 ℃</source>
        <translation>温度 %1 ℃</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>导出图片</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG 图片 (*.png)</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>导出CSV</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
</context>
<context>
    <name>window::assistant::AsFoundPage</name>
    <message>
        <source>标定前的参数</source>
        <translation>标定前的参数</translation>
    </message>
    <message>
        <source>先读出标定会改变的寄存器，记作标定前的值。</source>
        <translation>先读出标定会改变的寄存器，记作标定前的值。</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>标定前</source>
        <translation>标定前</translation>
    </message>
    <message>
        <source>重新读取</source>
        <translation>重新读取</translation>
    </message>
    <message>
        <source>正在读取……</source>
        <translation>正在读取……</translation>
    </message>
    <message>
        <source>已读出 %1 个寄存器。</source>
        <translation>已读出 %1 个寄存器。</translation>
    </message>
    <message>
        <source>读取失败：</source>
        <translation>读取失败：</translation>
    </message>
</context>
<context>
    <name>window::assistant::AsLeftPage</name>
    <message>
        <source>标定后复测</source>
        <translation>标定后复测</translation>
    </message>
    <message>
        <source>把探头依次放回参考点，读数稳定后按&quot;采集&quot;：记下标定后的读数、误差和判定。</source>
        <translation>把探头依次放回参考点，读数稳定后按&quot;采集&quot;：记下标定后的读数、误差和判定。</translation>
    </message>
    <message>
        <source>点</source>
        <translation>点</translation>
    </message>
    <message>
        <source>参考值</source>
        <translation>参考值</translation>
    </message>
    <message>
        <source>标定前读数</source>
        <translation>标定前读数</translation>
    </message>
    <message>
        <source>误差</source>
        <translation>误差</translation>
    </message>
    <message>
        <source>标定后读数</source>
        <translation>标定后读数</translation>
    </message>
    <message>
        <source>允差</source>
        <translation>允差</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>采集</translation>
    </message>
    <message>
        <source>保存PDF报告</source>
        <translation>保存PDF报告</translation>
    </message>
    <message>
        <source>报告：</source>
        <translation>报告：</translation>
    </message>
    <message>
        <source>写入未完成：不复测。</source>
        <translation>写入未完成：不复测。</translation>
    </message>
    <message>
        <source>第%1点：把探头放入参考 %2 %3（第 %4 个，共 %5 个）</source>
        <translation>第%1点：把探头放入参考 %2 %3（第 %4 个，共 %5 个）</translation>
    </message>
    <message>
        <source>原始值：-</source>
        <translation>原始值：-</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>不合格</translation>
    </message>
    <message>
        <source>未判定</source>
        <translation>未判定</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>低温点</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>高温点</translation>
    </message>
    <message>
        <source>结论：%1</source>
        <translation>结论：%1</translation>
    </message>
    <message>
        <source>结论：未给出允差，不作判定。</source>
        <translation>结论：未给出允差，不作判定。</translation>
    </message>
    <message>
        <source>报告已保存：%1</source>
        <translation>报告已保存：%1</translation>
    </message>
    <message>
        <source>报告无法保存：%1</source>
        <translation>报告无法保存：%1</translation>
    </message>
</context>
<context>
    <name>window::assistant::AssistantDialog</name>
    <message>
        <source>标定向导</source>
        <translation>标定向导</translation>
    </message>
    <message>
        <source>下一步 &gt;</source>
        <translation>下一步 &gt;</translation>
    </message>
    <message>
        <source>&lt; 上一步</source>
        <translation>&lt; 上一步</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>window::assistant::CourseState</name>
    <message>
        <source>无法打开标定记录 %1：%2</source>
        <translation>无法打开标定记录 %1：%2</translation>
    </message>
    <message>
        <source>无法写入标定记录 %1：%2</source>
        <translation>无法写入标定记录 %1：%2</translation>
    </message>
    <message>
        <source>已应答</source>
        <translation>已应答</translation>
    </message>
    <message>
        <source>异常应答 %1</source>
        <translation>异常应答 %1</translation>
    </message>
    <message>
        <source>%1 次均无应答</source>
        <translation>%1 次均无应答</translation>
    </message>
    <message>
        <source>CRC 错误</source>
        <translation>CRC 错误</translation>
    </message>
    <message>
        <source>应答格式不符</source>
        <translation>应答格式不符</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>串口已断开</translation>
    </message>
    <message>
        <source>已中断</source>
        <translation>已中断</translation>
    </message>
    <message>
        <source>寄存器%1：%2</source>
        <translation>寄存器%1：%2</translation>
    </message>
    <message>
        <source>寄存器%1写入 %2，读回 %3，写入已停止</source>
        <translation>寄存器%1写入 %2，读回 %3，写入已停止</translation>
    </message>
    <message>
        <source>寄存器%1的新值无法写入，未写入任何值</source>
        <translation>寄存器%1的新值无法写入，未写入任何值</translation>
    </message>
</context>
<context>
    <name>window::assistant::PointsPage</name>
    <message>
        <source>标定点</source>
        <translation>标定点</translation>
    </message>
    <message>
        <source>把探头放入参考介质，输入参考值，等读数稳定后按&quot;采集&quot;。点表中的一点可以重新采集。</source>
        <translation>把探头放入参考介质，输入参考值，等读数稳定后按&quot;采集&quot;。点表中的一点可以重新采集。</translation>
    </message>
    <message>
        <source>点</source>
        <translation>点</translation>
    </message>
    <message>
        <source>参考值</source>
        <translation>参考值</translation>
    </message>
    <message>
        <source>平均值</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>波动</source>
        <translation>波动</translation>
    </message>
    <message>
        <source>读数次数</source>
        <translation>读数次数</translation>
    </message>
    <message>
        <source>标定前读数</source>
        <translation>标定前读数</translation>
    </message>
    <message>
        <source>参考值：</source>
        <translation>参考值：</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>采集</translation>
    </message>
    <message>
        <source>参考仪器的校准有效期已过（%1）：请先确认参考仪器。</source>
        <translation>参考仪器的校准有效期已过（%1）：请先确认参考仪器。</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>低温点</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>高温点</translation>
    </message>
    <message>
        <source>电阻 (Ω)</source>
        <translation>电阻 (Ω)</translation>
    </message>
    <message>
        <source>水分 (%)</source>
        <translation>水分 (%)</translation>
    </message>
    <message>
        <source>第%1点</source>
        <translation>第%1点</translation>
    </message>
    <message>
        <source>%1：参考%2</source>
        <translation>%1：参考%2</translation>
    </message>
    <message>
        <source>原始值：-</source>
        <translation>原始值：-</translation>
    </message>
    <message>
        <source>注意：第%1点的原始值 %2 与第%3点的 %4 相差不超过波动上限 %5，探头是否已放入新的参考？</source>
        <translation>注意：第%1点的原始值 %2 与第%3点的 %4 相差不超过波动上限 %5，探头是否已放入新的参考？</translation>
    </message>
    <message>
        <source>所有点已采集。可以点表中的一点重新采集，或按&quot;下一步&quot;计算。</source>
        <translation>所有点已采集。可以点表中的一点重新采集，或按&quot;下一步&quot;计算。</translation>
    </message>
</context>
<context>
    <name>window::assistant::ReadingPage</name>
    <message>
        <source>原始值：%1</source>
        <translation>原始值：%1</translation>
    </message>
    <message>
        <source>，读数 %1 %</source>
        <translation>，读数 %1 %</translation>
    </message>
    <message>
        <source>，读数 %1 ℃</source>
        <translation>，读数 %1 ℃</translation>
    </message>
    <message>
        <source>等待读数……</source>
        <translation>等待读数……</translation>
    </message>
    <message>
        <source>稳定：最近 %1 个读数的波动 %2，平均 %3</source>
        <translation>稳定：最近 %1 个读数的波动 %2，平均 %3</translation>
    </message>
    <message>
        <source>未稳定：最近 %1 个读数的波动 %2（需要至少 %3 个读数，波动不超过 %4）</source>
        <translation>未稳定：最近 %1 个读数的波动 %2（需要至少 %3 个读数，波动不超过 %4）</translation>
    </message>
</context>
<context>
    <name>window::assistant::ResultsPage</name>
    <message>
        <source>计算结果</source>
        <translation>计算结果</translation>
    </message>
    <message>
        <source>与主窗口的&quot;计算&quot;按钮相同的计算。左边是标定前的值，右边是新值。</source>
        <translation>与主窗口的&quot;计算&quot;按钮相同的计算。左边是标定前的值，右边是新值。</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>标定前</source>
        <translation>标定前</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>差值</source>
        <translation>差值</translation>
    </message>
</context>
<context>
    <name>window::assistant::SetupPage</name>
    <message>
        <source>标定项目与记录</source>
        <translation>标定项目与记录</translation>
    </message>
    <message>
        <source>选择标定项目，填写探头、参考仪器和环境。只有按下&quot;写入&quot;才会写传感器。</source>
        <translation>选择标定项目，填写探头、参考仪器和环境。只有按下&quot;写入&quot;才会写传感器。</translation>
    </message>
    <message>
        <source>标定项目</source>
        <translation>标定项目</translation>
    </message>
    <message>
        <source>土壤水分曲线（六点）</source>
        <translation>土壤水分曲线（六点）</translation>
    </message>
    <message>
        <source>PT100 温度（两点）</source>
        <translation>PT100 温度（两点）</translation>
    </message>
    <message>
        <source>稳定判据</source>
        <translation>稳定判据</translation>
    </message>
    <message>
        <source>稳定后自动采集</source>
        <translation>稳定后自动采集</translation>
    </message>
    <message>
        <source>读数间隔：</source>
        <translation>读数间隔：</translation>
    </message>
    <message>
        <source>最少读数 N：</source>
        <translation>最少读数 N：</translation>
    </message>
    <message>
        <source>时间窗 T：</source>
        <translation>时间窗 T：</translation>
    </message>
    <message>
        <source>波动上限（原始值）：</source>
        <translation>波动上限（原始值）：</translation>
    </message>
    <message>
        <source>参考仪器的校准有效期已过（%1）。</source>
        <translation>参考仪器的校准有效期已过（%1）。</translation>
    </message>
    <message>
        <source>探头与工单</source>
        <translation>探头与工单</translation>
    </message>
    <message>
        <source>探头序列号：</source>
        <translation>探头序列号：</translation>
    </message>
    <message>
        <source>探头位号：</source>
        <translation>探头位号：</translation>
    </message>
    <message>
        <source>现场/位置：</source>
        <translation>现场/位置：</translation>
    </message>
    <message>
        <source>客户/工单号：</source>
        <translation>客户/工单号：</translation>
    </message>
    <message>
        <source>参考仪器</source>
        <translation>参考仪器</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>证书编号：</source>
        <translation>证书编号：</translation>
    </message>
    <message>
        <source>校准有效期至：</source>
        <translation>校准有效期至：</translation>
    </message>
    <message>
        <source>操作员、环境与判定</source>
        <translation>操作员、环境与判定</translation>
    </message>
    <message>
        <source>% 或 ℃，空：不判定</source>
        <translation>% 或 ℃，空：不判定</translation>
    </message>
    <message>
        <source>每个点</source>
        <translation>每个点</translation>
    </message>
    <message>
        <source>首末两点</source>
        <translation>首末两点</translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>操作员：</translation>
    </message>
    <message>
        <source>环境温度：</source>
        <translation>环境温度：</translation>
    </message>
    <message>
        <source>相对湿度：</source>
        <translation>相对湿度：</translation>
    </message>
    <message>
        <source>允差（±）：</source>
        <translation>允差（±）：</translation>
    </message>
    <message>
        <source>标定后复测：</source>
        <translation>标定后复测：</translation>
    </message>
    <message>
        <source>记录与报告</source>
        <translation>记录与报告</translation>
    </message>
    <message>
        <source>记录文件：</source>
        <translation>记录文件：</translation>
    </message>
    <message>
        <source>报告语言：</source>
        <translation>报告语言：</translation>
    </message>
    <message>
        <source>校准有效期不是日期 YYYY-MM-DD：%1</source>
        <translation>校准有效期不是日期 YYYY-MM-DD：%1</translation>
    </message>
    <message>
        <source>环境温度</source>
        <translation>环境温度</translation>
    </message>
    <message>
        <source>相对湿度</source>
        <translation>相对湿度</translation>
    </message>
    <message>
        <source>允差</source>
        <translation>允差</translation>
    </message>
    <message>
        <source>%1不是数：%2</source>
        <translation>%1不是数：%2</translation>
    </message>
</context>
<context>
    <name>window::assistant::WritePage</name>
    <message>
        <source>写入与验证</source>
        <translation>写入与验证</translation>
    </message>
    <message>
        <source>按&quot;写入&quot;把新值写入传感器，每个值写后读回比较；然后显示标定后的读数。</source>
        <translation>按&quot;写入&quot;把新值写入传感器，每个值写后读回比较；然后显示标定后的读数。</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>读回</source>
        <translation>读回</translation>
    </message>
    <message>
        <source>正在写入……</source>
        <translation>正在写入……</translation>
    </message>
    <message>
        <source>未写入传感器。</source>
        <translation>未写入传感器。</translation>
    </message>
    <message>
        <source>全部写入并读回一致。</source>
        <translation>全部写入并读回一致。</translation>
    </message>
    <message>
        <source>标定后读数（%1 次平均）：水分 %2 %，温度 %3 ℃，原始值 %4</source>
        <translation>标定后读数（%1 次平均）：水分 %2 %，温度 %3 ℃，原始值 %4</translation>
    </message>
    <message>
        <source>标定后读数：水分 %1 %，温度 %2 ℃</source>
        <translation>标定后读数：水分 %1 %，温度 %2 ℃</translation>
    </message>
    <message>
        <source>失败：</source>
        <translation>失败：</translation>
    </message>
</context>
<context>
    <name>window::linetext</name>
    <message>
        <source>串口适配器会送回它发出的每个字节（回显）：回显已略去，只显示应答。</source>
        <translation>串口适配器会送回它发出的每个字节（回显）：回显已略去，只显示应答。</translation>
    </message>
    <message>
        <source>设备已断开，这是 %1 的最后一次应答</source>
        <translation>设备已断开，这是 %1 的最后一次应答</translation>
    </message>
    <message>
        <source>没有使用该串口的权限：串口设备属于用户组 %1。请管理员执行
sudo usermod -aG %1 %2
然后重新登录。</source>
        <translation>没有使用该串口的权限：串口设备属于用户组 %1。请管理员执行
sudo usermod -aG %1 %2
然后重新登录。</translation>
    </message>
    <message>
        <source>串口正被另一个程序使用：请关闭该程序，然后重新选择串口。</source>
        <translation>串口正被另一个程序使用：请关闭该程序，然后重新选择串口。</translation>
    </message>
    <message>
        <source>串口正被 %1 使用：请关闭它，然后重新选择串口。</source>
        <translation>串口正被 %1 使用：请关闭它，然后重新选择串口。</translation>
    </message>
    <message>
        <source>找不到该串口设备：请插上串口适配器，然后重新选择串口。</source>
        <translation>找不到该串口设备：请插上串口适配器，然后重新选择串口。</translation>
    </message>
    <message>
        <source>锁文件 %1 是一个已不存在的进程留下的：管理员可以删除它（sudo rm %1），然后重新选择串口。</source>
        <translation>锁文件 %1 是一个已不存在的进程留下的：管理员可以删除它（sudo rm %1），然后重新选择串口。</translation>
    </message>
    <message>
        <source>没有选择串口：请在列表中选择适配器的串口。</source>
        <translation>没有选择串口：请在列表中选择适配器的串口。</translation>
    </message>
    <message>
        <source>这台计算机上没有串口设备：请插上串口适配器。</source>
        <translation>这台计算机上没有串口设备：请插上串口适配器。</translation>
    </message>
    <message>
        <source>现有的串口：%1</source>
        <extracomment>Followed by the serial ports, &quot;COM1 (/dev/ttyUSB0), COM2 (/dev/ttyS1)&quot;</extracomment>
        <translation>现有的串口：%1</translation>
    </message>
    <message>
        <source>网络线路连不上：请确认站点服务或设备服务器正在运行，主机和端口无误。线路一旦应答，窗口就会重新连接。</source>
        <translation>网络线路连不上：请确认站点服务或设备服务器正在运行，主机和端口无误。线路一旦应答，窗口就会重新连接。</translation>
    </message>
</context>
</TS>
