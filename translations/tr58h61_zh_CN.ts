<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AssistantDialog</name>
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
    <message>
        <source>标定项目与记录</source>
        <translation>标定项目与记录</translation>
    </message>
    <message>
        <source>选择标定项目，填写操作员和参考仪器。只有按下&quot;写入&quot;才会写传感器。</source>
        <translation>选择标定项目，填写操作员和参考仪器。只有按下&quot;写入&quot;才会写传感器。</translation>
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
        <source>操作员：</source>
        <translation>操作员：</translation>
    </message>
    <message>
        <source>参考仪器：</source>
        <translation>参考仪器：</translation>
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
        <source>标定后读数：水分 %1 %，温度 %2 ℃</source>
        <translation>标定后读数：水分 %1 %，温度 %2 ℃</translation>
    </message>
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
        <source>参考值：</source>
        <translation>参考值：</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>采集</translation>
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
        <source>原始值：%1</source>
        <translation>原始值：%1</translation>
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
    <message>
        <source>所有点已采集。可以点表中的一点重新采集，或按&quot;下一步&quot;计算。</source>
        <translation>所有点已采集。可以点表中的一点重新采集，或按&quot;下一步&quot;计算。</translation>
    </message>
    <message>
        <source>计算结果</source>
        <translation>计算结果</translation>
    </message>
    <message>
        <source>与主窗口的&quot;计算&quot;按钮相同的计算。左边是标定前的值，右边是新值。</source>
        <translation>与主窗口的&quot;计算&quot;按钮相同的计算。左边是标定前的值，右边是新值。</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>差值</source>
        <translation>差值</translation>
    </message>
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
        <source>读回</source>
        <translation>读回</translation>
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
        <source>正在写入……</source>
        <translation>正在写入……</translation>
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
    <message>
        <source>读取失败：</source>
        <translation>读取失败：</translation>
    </message>
    <message>
        <source>失败：</source>
        <translation>失败：</translation>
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
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>标定向导…</source>
        <translation>标定向导…</translation>
    </message>
</context>
<context>
    <name>LogControl</name>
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
</context>
<context>
    <name>TrendWindow</name>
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
        <source>继续</source>
        <translation>继续</translation>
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
</TS>
