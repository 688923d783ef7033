<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>No such device: check the path, or plug the adapter in.</source>
        <translation>No such device: check the path, or plug the adapter in.</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>cannot open %1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>no connection within %1 ms</source>
        <translation>no connection within %1 ms</translation>
    </message>
    <message>
        <source>cannot connect to %1: %2</source>
        <translation>cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>the port was lost: %1</source>
        <translation>the port was lost: %1</translation>
    </message>
    <message>
        <source>the device server closed the connection</source>
        <translation>the device server closed the connection</translation>
    </message>
    <message>
        <source>the connection failed: %1</source>
        <translation>the connection failed: %1</translation>
    </message>
    <message>
        <source>Try &apos;%1&apos;.</source>
        <translation>Try &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>report: cannot read the record %1: %2</source>
        <translation>report: cannot read the record %1: %2</translation>
    </message>
    <message>
        <source>report: the record %1 holds no calibration session</source>
        <translation>report: the record %1 holds no calibration session</translation>
    </message>
    <message>
        <source>report: --session %1, but the record %2 holds %3 session(s)</source>
        <translation>report: --session %1, but the record %2 holds %3 session(s)</translation>
    </message>
    <message>
        <source>report: cannot write %1: %2</source>
        <translation>report: cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>LogControl</name>
    <message>
        <source>无法打开记录文件 %1：%2</source>
        <translation>Cannot open the log file %1: %2</translation>
    </message>
    <message>
        <source>记录到文件…</source>
        <translation>Log to file…</translation>
    </message>
    <message>
        <source>记录文件 %1 写入失败：%2。记录已停止。</source>
        <translation>Writing the log file %1 failed: %2. Logging has stopped.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>Communication status</translation>
    </message>
    <message>
        <source>读出</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>设置</source>
        <extracomment>A parameter row&apos;s button that writes the field&apos;s value into the sensor&apos;s register.</extracomment>
        <translation>Write</translation>
    </message>
    <message>
        <source>TR58H61体积比水分温度传感器</source>
        <translation>TR58H61 volumetric moisture and temperature sensor</translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation>Modbus</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation>Func.</translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>观察窗</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>运行状态指示</source>
        <translation>Line status</translation>
    </message>
    <message>
        <source>误码率</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>测试统计</source>
        <translation>Polls</translation>
    </message>
    <message>
        <source>水  分</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>温  度</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>水分量程缩放系数</source>
        <translation>Moisture scale</translation>
    </message>
    <message>
        <source>气     压</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation>Interval (ms)</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>二次开发命令观察窗口</source>
        <translation>Modbus frames</translation>
    </message>
    <message>
        <source>发送命令:</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>接收命令:</source>
        <translation>Reply:</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation>Change station address</translation>
    </message>
    <message>
        <source>将地址       改为</source>
        <translation>Change       to</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>读地址</source>
        <translation>Read addr.</translation>
    </message>
    <message>
        <source>地址值范围为：1-249</source>
        <translation>Range: 1-249</translation>
    </message>
    <message>
        <source>土壤水分参数设置</source>
        <translation>Moisture parameters</translation>
    </message>
    <message>
        <source>读写参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>实时数据读取</source>
        <translation>Live data</translation>
    </message>
    <message>
        <source>读电压</source>
        <translation>Read V</translation>
    </message>
    <message>
        <source>读取所有参数</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>计 算 系 数</source>
        <translation>Calc</translation>
    </message>
    <message>
        <source>温度两点法校准</source>
        <translation>Temperature: two-point calibration</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>1.将PT100放入低温环境中，比如零度冰水混合物中，用精确的万用                                                             表量出此时的电阻值 RL=</source>
        <translation>1. Put the PT100 into ice water (0 °C) and measure the
resistance: RL=</translation>
    </message>
    <message>
        <source>2.读出此时的电压参数值 RB=</source>
        <translation>2. Read the voltage: RB=</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>High</translation>
    </message>
    <message>
        <source>1.将PT100放入50环境中，用精确万用表量出此时的电阻值                                                                       RH=</source>
        <translation>1. Put the PT100 at 50 °C and measure the resistance:
RH=</translation>
    </message>
    <message>
        <source>2.读出此时的电压参数值 RA=</source>
        <translation>2. Read the voltage: RA=</translation>
    </message>
    <message>
        <source>参数校正前一定要先参数复位，再接入标准电阻</source>
        <translation>First reset the parameters, then connect the resistor</translation>
    </message>
    <message>
        <source>斜率计算公式：LA=(RH-RL)/(RA-RB)</source>
        <translation>Slope: LA=(RH-RL)/(RA-RB)</translation>
    </message>
    <message>
        <source>偏移量计算公式：OF=RH-RA*LA</source>
        <translation>Offset: OF=RH-RA*LA</translation>
    </message>
    <message>
        <source>此值为10000时，实际系数为1，LA&apos;=LA/10000(值范围为5000-65530)</source>
        <translation>10000 means a factor of 1: LA&apos;=LA/10000 (range 5000-65530)</translation>
    </message>
    <message>
        <source>值范围为-20000到20000</source>
        <translation>Range: -20000 to 20000</translation>
    </message>
    <message>
        <source>计算参数</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>设备地址</source>
        <comment>tooltip</comment>
        <translation>Station address of the sensor (Modbus slave address)</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <comment>tooltip</comment>
        <translation>Modbus function code of the poll (3: read holding registers)</translation>
    </message>
    <message>
        <source>超始地址</source>
        <comment>tooltip</comment>
        <translation>Start register of the poll</translation>
    </message>
    <message>
        <source>数据长度</source>
        <comment>tooltip</comment>
        <translation>Register count of the poll, 1 to 7</translation>
    </message>
    <message>
        <source>水  分</source>
        <comment>tooltip</comment>
        <translation>Soil moisture: volumetric water content</translation>
    </message>
    <message>
        <source>温  度</source>
        <comment>tooltip</comment>
        <translation>Temperature of the PT100</translation>
    </message>
    <message>
        <source>单次</source>
        <comment>tooltip</comment>
        <translation>Read moisture and temperature once</translation>
    </message>
    <message>
        <source>循环</source>
        <comment>tooltip</comment>
        <translation>Read moisture and temperature at every interval</translation>
    </message>
    <message>
        <source>发送命令:</source>
        <comment>tooltip</comment>
        <translation>The last request sent, in hex</translation>
    </message>
    <message>
        <source>接收命令:</source>
        <comment>tooltip</comment>
        <translation>The sensor&apos;s last answer, in hex</translation>
    </message>
    <message>
        <source>保存设置</source>
        <comment>tooltip</comment>
        <translation>Open the port at the chosen baud rate and save both</translation>
    </message>
    <message>
        <source>执行</source>
        <comment>tooltip</comment>
        <translation>Change the station address</translation>
    </message>
    <message>
        <source>读地址</source>
        <comment>tooltip</comment>
        <translation>Read the station address of the sensor</translation>
    </message>
    <message>
        <source>读出</source>
        <comment>tooltip</comment>
        <translation>Read the register</translation>
    </message>
    <message>
        <source>设置</source>
        <comment>tooltip</comment>
        <translation>Write the value into the register</translation>
    </message>
    <message>
        <source>读电压</source>
        <comment>tooltip</comment>
        <translation>Read the present voltage</translation>
    </message>
    <message>
        <source>计 算 系 数</source>
        <comment>tooltip</comment>
        <translation>Calculate the five moisture-curve coefficients from the six points</translation>
    </message>
    <message>
        <source>计算参数</source>
        <comment>tooltip</comment>
        <translation>Calculate slope LA and offset OF from the two points</translation>
    </message>
    <message>
        <source>参数复位</source>
        <comment>tooltip</comment>
        <translation>Reset slope LA to 10000 and offset OF to 0</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>你输入的%1格式有误!</source>
        <translation>The %1 you entered is not a number!</translation>
    </message>
    <message>
        <source>第%1点水分值</source>
        <translation>moisture of point %1</translation>
    </message>
    <message>
        <source>第%1点电压值</source>
        <translation>voltage of point %1</translation>
    </message>
    <message>
        <source>缩放系数%1计算溢出，请检查第%2点和第%3点的输入值</source>
        <translation>Coefficient %1 overflowed: check the values of points %2 and %3</translation>
    </message>
    <message>
        <source>斜率LA计算溢出，请检查低温点和高温点的输入值</source>
        <translation>Slope LA overflowed: check the values of the low and high points</translation>
    </message>
    <message>
        <source>偏移量OF计算溢出，请检查高温点的输入值</source>
        <translation>Offset OF overflowed: check the values of the high point</translation>
    </message>
    <message>
        <source>低温点电阻值</source>
        <translation>low-point resistance RL</translation>
    </message>
    <message>
        <source>低温点电压参数值</source>
        <translation>low-point voltage RB</translation>
    </message>
    <message>
        <source>高温点电阻值</source>
        <translation>high-point resistance RH</translation>
    </message>
    <message>
        <source>高温点电压参数值</source>
        <translation>high-point voltage RA</translation>
    </message>
    <message>
        <source>除数不能为零</source>
        <translation>Division by zero: the two voltages must differ</translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation>The serial port did not open: is another program using it?</translation>
    </message>
    <message>
        <source>PX4719E土壤水分温度传感器工具软件</source>
        <translation>PX4719E soil moisture and temperature sensor tool</translation>
    </message>
    <message>
        <source>请选择端口</source>
        <translation>Choose a port</translation>
    </message>
    <message>
        <source>所选的串行端口已被其他设备所使用!</source>
        <translation>The chosen serial port is in use by another device!</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>串口设置保存失败：%1</source>
        <translation>The port settings were not saved: %1</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>串口设置保存成功</source>
        <translation>Port settings saved</translation>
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
</context>
<context>
    <name>Refusal</name>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation>The station address you entered is not valid!</translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation>The function code you entered is not valid!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation>The register count you entered is not valid!</translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation>The start register you entered is not valid!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-7!</source>
        <translation>The register count you entered is not valid: it must be 1-7!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <extracomment>The range says 100 although 50 is accepted: the sensor tool has always said so.</extracomment>
        <translation>The interval you entered is not valid: a number from 100 to 60000!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation>The interval you entered is not valid: a number from 50 to 60000!</translation>
    </message>
    <message>
        <source>你输入的值有误!</source>
        <translation>The value you entered is not valid!</translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation>The old address you entered is not valid!</translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation>The new address you entered is not valid!</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-35</source>
        <translation>Enter a valid station address, from 1 to 35</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-35!</source>
        <translation>Enter a valid station address, from 1 to 35!</translation>
    </message>
</context>
<context>
    <name>Registers</name>
    <message>
        <source>缩放系数1</source>
        <translation>Coeff. 1</translation>
    </message>
    <message>
        <source>缩放系数2</source>
        <translation>Coeff. 2</translation>
    </message>
    <message>
        <source>缩放系数3</source>
        <translation>Coeff. 3</translation>
    </message>
    <message>
        <source>缩放系数4</source>
        <translation>Coeff. 4</translation>
    </message>
    <message>
        <source>缩放系数5</source>
        <translation>Coeff. 5</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation>V max</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation>V min</translation>
    </message>
    <message>
        <source>电压值</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>%,空气中电压</source>
        <translation>%, in air</translation>
    </message>
    <message>
        <source>%,湿土电压</source>
        <translation>%, wet soil</translation>
    </message>
    <message>
        <source>%,超湿土电压</source>
        <translation>%, very wet</translation>
    </message>
    <message>
        <source>%,饱和土电压</source>
        <translation>%, soaked</translation>
    </message>
    <message>
        <source>斜率   LA=</source>
        <translation>Slope  LA=</translation>
    </message>
    <message>
        <source>偏移量 OF=</source>
        <translation>Offset OF=</translation>
    </message>
    <message>
        <source>缩放系数1</source>
        <comment>tooltip</comment>
        <translation>Moisture-curve coefficient 1, between points 1 and 2</translation>
    </message>
    <message>
        <source>缩放系数2</source>
        <comment>tooltip</comment>
        <translation>Moisture-curve coefficient 2, between points 2 and 3</translation>
    </message>
    <message>
        <source>缩放系数3</source>
        <comment>tooltip</comment>
        <translation>Moisture-curve coefficient 3, between points 3 and 4</translation>
    </message>
    <message>
        <source>缩放系数4</source>
        <comment>tooltip</comment>
        <translation>Moisture-curve coefficient 4, between points 4 and 5</translation>
    </message>
    <message>
        <source>缩放系数5</source>
        <comment>tooltip</comment>
        <translation>Moisture-curve coefficient 5, between points 5 and 6</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <comment>tooltip</comment>
        <translation>Largest voltage</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <comment>tooltip</comment>
        <translation>Smallest voltage</translation>
    </message>
    <message>
        <source>%,空气中电压</source>
        <comment>tooltip</comment>
        <translation>Moisture % and voltage of the point in air</translation>
    </message>
    <message>
        <source>%,湿土电压</source>
        <comment>tooltip</comment>
        <translation>Moisture % and voltage of the point in wet soil</translation>
    </message>
    <message>
        <source>%,超湿土电压</source>
        <comment>tooltip</comment>
        <translation>Moisture % and voltage of the point in very wet soil</translation>
    </message>
    <message>
        <source>%,饱和土电压</source>
        <comment>tooltip</comment>
        <translation>Moisture % and voltage of the point in saturated soil</translation>
    </message>
</context>
<context>
    <name>ToolApp</name>
    <message>
        <source>记录到文件</source>
        <translation>Log to file</translation>
    </message>
    <message>
        <source>CSV (*.csv);;JSON lines (*.jsonl)</source>
        <translation>CSV (*.csv);;JSON lines (*.jsonl)</translation>
    </message>
    <message>
        <source>趋势图…</source>
        <translation>Trend…</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Stop logging</translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>趋势图</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>最近1分钟</source>
        <translation>Last minute</translation>
    </message>
    <message>
        <source>最近5分钟</source>
        <translation>Last 5 minutes</translation>
    </message>
    <message>
        <source>最近15分钟</source>
        <translation>Last 15 minutes</translation>
    </message>
    <message>
        <source>最近60分钟</source>
        <translation>Last 60 minutes</translation>
    </message>
    <message>
        <source>打开以来全部</source>
        <translation>Everything since opened</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>导出图片…</source>
        <translation>Export image…</translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>水分 (%)</source>
        <translation>Moisture (%)</translation>
    </message>
    <message>
        <source>温度 (℃)</source>
        <translation>Temperature (℃)</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>水分</source>
        <translation>Moisture</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>%1 最小 %2 最大 %3 平均 %4 %5</source>
        <translation>%1 min %2 max %3 mean %4 %5</translation>
    </message>
    <message>
        <source>%1 无读数</source>
        <translation>%1 no readings</translation>
    </message>
    <message>
        <source>尚无读数</source>
        <translation>No readings yet</translation>
    </message>
    <message>
        <source>最新一次轮询无应答</source>
        <translation>The last poll got no answer</translation>
    </message>
    <message>
        <source>水分 %1 %</source>
        <translation>Moisture %1 %</translation>
    </message>
    <message>
        <source>温度 %1 ℃</source>
        <translation>Temperature %1 ℃</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export image</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
</context>
</TS>
