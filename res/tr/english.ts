<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>DR43_MainWindow</name>
    <message>
        <source>  提示</source>
        <translation>  Tips</translation>
    </message>
    <message>
        <source>数据传输中!</source>
        <translation>Loading!</translation>
    </message>
    <message>
        <source>保存文件成功 !</source>
        <translation>The file has been saved successfully. !</translation>
    </message>
    <message>
        <source>保存文件失败!</source>
        <translation>Failed to save the file!</translation>
    </message>
    <message>
        <source>备份文件无效!</source>
        <translation>Invalid backup file!</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Yes</translation>
    </message>
</context>
<context>
    <name>DialogBridge</name>
    <message>
        <source>CH1与CH2桥接</source>
        <translation>CH1 Bridges with CH2</translation>
    </message>
    <message>
        <source>CH3与CH4桥接</source>
        <translation>CH3 Bridges with CH4</translation>
    </message>
    <message>
        <source>CH5与CH6桥接</source>
        <translation>CH5 Bridges with CH6</translation>
    </message>
    <message>
        <source>CH7与CH8桥接</source>
        <translation>CH7 Bridges with CH8</translation>
    </message>
    <message>
        <source>使用桥接功能将清除已有 &quot;联调设置&quot;</source>
        <translation>Use the Bridge function will clear the existing &quot;Link&quot;</translation>
    </message>
</context>
<context>
    <name>DR43_MainWindow</name>
    <message>
        <source>  连接状态</source>
        <translation>  Connection status</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>没有找到串口</source>
        <translation>No serial port found</translation>
    </message>
    <message>
        <source>无法打开端口:</source>
        <translation>Cannot open port: </translation>
    </message>
    <message>
        <source>打开端口:</source>
        <translation>Open port: </translation>
    </message>
    <message>
        <source>发送连机请求失败!</source>
        <translation>Failed to send the connection request!</translation>
    </message>
    <message>
        <source>发送连机请求</source>
        <translation>Send the connection request</translation>
    </message>
    <message>
        <source>没有响应!</source>
        <translation>No response!</translation>
    </message>
    <message>
        <source>响应正确</source>
        <translation>Correct response</translation>
    </message>
    <message>
        <source>检测响应有误!</source>
        <translation>Wrong response!</translation>
    </message>
    <message>
        <source>关闭端口</source>
        <translation>Close port </translation>
    </message>
    <message>
        <source>尝试通过TCP(IP:%1 , Port:%2)连接</source>
        <translation>Try TCP (IP:%1 , Port:%2)</translation>
    </message>
    <message>
        <source>通过TCP连接失败!</source>
        <translation>TCP connection failed!</translation>
    </message>
    <message>
        <source>已连接, 没有响应!</source>
        <translation>Connected, no response!</translation>
    </message>
    <message>
        <source>收到响应</source>
        <translation>Response received</translation>
    </message>
    <message>
        <source>连接失败!</source>
        <translation>Connection failed!</translation>
    </message>
</context>
<context>
    <name>DialogLogger</name>
    <message>
        <source>  日志</source>
        <translation>  Log</translation>
    </message>
</context>
<context>
    <name>DialogMode</name>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>DialogNoise</name>
    <message>
        <source> 噪声门阈值</source>
        <translation> Noise gate threshold</translation>
    </message>
    <message>
        <source>静噪功能：</source>
        <translation>Noise Gate:</translation>
    </message>
    <message>
        <source>开  </source>
        <translation>ON  </translation>
    </message>
    <message>
        <source>  关</source>
        <translation>  OFF</translation>
    </message>
    <message>
        <source>请将主机音量调到最小</source>
        <translation>Keep the volume to minimum</translation>
    </message>
    <message>
        <source>噪声检测失败</source>
        <translation>Noise detection failed</translation>
    </message>
</context>
<context>
    <name>DialogSGC</name>
    <message>
        <source>   唱盒</source>
        <translation>   Sing Case</translation>
    </message>
    <message>
        <source>回声:</source>
        <translation>Echo:</translation>
    </message>
    <message>
        <source>混响:</source>
        <translation>Reverb:</translation>
    </message>
    <message>
        <source>直达声:</source>
        <translation>Direct:</translation>
    </message>
    <message>
        <source>固件版本号:</source>
        <translation>FirmVersion:</translation>
    </message>
    <message>
        <source>回声音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>回声延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>重复比率</source>
        <translation>Attenuation</translation>
    </message>
    <message>
        <source>混响音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>干度比例</source>
        <translation>DryScale</translation>
    </message>
    <message>
        <source>湿度比例</source>
        <translation>WetScale</translation>
    </message>
    <message>
        <source>混响时间</source>
        <translation>ReverbTime</translation>
    </message>
    <message>
        <source>混响明亮度</source>
        <translation>HFDamping</translation>
    </message>
    <message>
        <source>低音混响度</source>
        <translation>BassGain</translation>
    </message>
    <message>
        <source>直达声音量</source>
        <translation>Volume</translation>
    </message>
</context>
<context>
    <name>DialogUpgrade</name>
    <message>
        <source>  固件升级</source>
        <translation>  Firmware Upgrade</translation>
    </message>
    <message>
        <source>文件选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>  提示</source>
        <translation>  Tips</translation>
    </message>
    <message>
        <source>升级成功!</source>
        <translation>Update successfully!</translation>
    </message>
    <message>
        <source>无法读取文件!</source>
        <translation>The file cannot be read!</translation>
    </message>
    <message>
        <source>文件大于8MB!</source>
        <translation>The file is larger than 8 MB!</translation>
    </message>
    <message>
        <source>固件文件无效!</source>
        <translation>Invalid firmware file!</translation>
    </message>
</context>
<context>
    <name>PushButtonConnect</name>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>连接中</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Disconnect</translation>
    </message>
</context>
<context>
    <name>PushButtonSwitchText</name>
    <message>
        <source>正相</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>参数
均衡</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>图示
均衡</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>全频模式</source>
        <translation>Full Range</translation>
    </message>
    <message>
        <source>三分频模式</source>
        <translation>Crossover</translation>
    </message>
    <message>
        <source>参数延时</source>
        <translation>Delay Param</translation>
    </message>
    <message>
        <source>图示延时</source>
        <translation>Delay Pic</translation>
    </message>
    <message>
        <source>切换模式</source>
        <translation>Switch Mode</translation>
    </message>
    <message>
        <source>混音模式</source>
        <translation>Mixing Mode</translation>
    </message>
</context>
<context>
    <name>WidgetBalanceShow</name>
    <message>
        <source>超低音</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>低音</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>中低音</source>
        <translation>Mid-Bass</translation>
    </message>
    <message>
        <source>中音</source>
        <translation>Mid-Range</translation>
    </message>
    <message>
        <source>中高音</source>
        <translation>Mid-High</translation>
    </message>
    <message>
        <source>高音</source>
        <translation>Treble</translation>
    </message>
    <message>
        <source>超高音</source>
        <translation>SuTre</translation>
    </message>
</context>
<context>
    <name>WidgetCar</name>
    <message>
        <source>毫秒</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>CM</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>IN</translation>
    </message>
</context>
<context>
    <name>WidgetCenter</name>
    <message>
        <source>音乐电平 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>麦克风电平 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>回声效果电平 :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>混响效果电平 :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>音乐音量 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>直达声音量 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>回声效果音量 :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>混响效果音量 :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>压限启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>压限启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>压限释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压缩比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压限比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>高通 :</source>
        <translation>HPF :</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>滤波器斜率 :</source>
        <translation>LPH :</translation>
    </message>
    <message>
        <source>延时 :</source>
        <translation>Delay :</translation>
    </message>
    <message>
        <source> 12dB/Oct</source>
        <translation> 12dB/Oct</translation>
    </message>
    <message>
        <source> 24dB/Oct</source>
        <translation> 24dB/Oct</translation>
    </message>
</context>
<context>
    <name>WidgetChannelItem_2</name>
    <message>
        <source> 高频</source>
        <translation> HF</translation>
    </message>
    <message>
        <source> 中频</source>
        <translation> MF</translation>
    </message>
    <message>
        <source> 低频</source>
        <translation> LF</translation>
    </message>
    <message>
        <source> 中高频</source>
        <translation> MHF</translation>
    </message>
    <message>
        <source> 中低频</source>
        <translation> MLF</translation>
    </message>
    <message>
        <source> 全频</source>
        <translation> FF</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
</context>
<context>
    <name>WidgetChannel_2</name>
    <message>
        <source> 高频</source>
        <translation> HF</translation>
    </message>
    <message>
        <source> 中频</source>
        <translation> MF</translation>
    </message>
    <message>
        <source> 低频</source>
        <translation> LF</translation>
    </message>
    <message>
        <source> 中高频</source>
        <translation> MHF</translation>
    </message>
    <message>
        <source> 中低频</source>
        <translation> MLF</translation>
    </message>
    <message>
        <source> 全频</source>
        <translation> FF</translation>
    </message>
</context>
<context>
    <name>WidgetCurveConfig</name>
    <message>
        <source>直通</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>RST</translation>
    </message>
    <message>
        <source>标号</source>
        <translation>Num</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
</context>
<context>
    <name>WidgetMainOutPut</name>
    <message>
        <source>音乐电平 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>麦克风电平 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>回声效果电平 :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>混响效果电平 :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>压限启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>压限启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>压限释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压缩比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>左通道延时 :</source>
        <translation>L CH Delay :</translation>
    </message>
    <message>
        <source>右通道延时 :</source>
        <translation>R CH Delay :</translation>
    </message>
    <message>
        <source>左通道:</source>
        <translation>L CH :</translation>
    </message>
    <message>
        <source>右通道:</source>
        <translation>R CH :</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>音乐音量 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>直达声音量 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>回声效果音量 :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>混响效果音量 :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压限比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>左通道 :</source>
        <translation>L CH :</translation>
    </message>
    <message>
        <source>右通道 :</source>
        <translation>R CH :</translation>
    </message>
</context>
<context>
    <name>WidgetMainValume_2</name>
    <message>
        <source>总音量</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>输出联调&gt;&gt;</source>
        <translation>Link&gt;&gt;</translation>
    </message>
</context>
<context>
    <name>WidgetEffect</name>
    <message>
        <source>ECHO Level :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>ECHO Direct :</source>
        <translation>ECHO Direct :</translation>
    </message>
    <message>
        <source>ECHO HPF :</source>
        <translation>ECHO HPF :</translation>
    </message>
    <message>
        <source>ECHO LPF :</source>
        <translation>ECHO LPF :</translation>
    </message>
    <message>
        <source>ECHO PER Delay :</source>
        <translation>ECHO PER Delay :</translation>
    </message>
    <message>
        <source>ECHO Delay Time :</source>
        <translation>ECHO Delay Time :</translation>
    </message>
    <message>
        <source>ECHO Repeat :</source>
        <translation>ECHO Repeat :</translation>
    </message>
    <message>
        <source>ECHO R CH PER Delay :</source>
        <translation>ECHO R CH PER Delay :</translation>
    </message>
    <message>
        <source>ECHO R CH Delay :</source>
        <translation>ECHO R CH Delay :</translation>
    </message>
    <message>
        <source>Reverb Level :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>Reverb Direct :</source>
        <translation>Reverb Direct :</translation>
    </message>
    <message>
        <source>Reverb HPF :</source>
        <translation>Reverb HPF :</translation>
    </message>
    <message>
        <source>Reverb LPF :</source>
        <translation>Reverb LPF :</translation>
    </message>
    <message>
        <source>Reverb PER Delay :</source>
        <translation>Reverb PER Delay :</translation>
    </message>
    <message>
        <source>Reverb Time :</source>
        <translation>Reverb Time :</translation>
    </message>
</context>
<context>
    <name>WidgetMic</name>
    <message>
        <source>MIC FBE :</source>
        <translation>MIC FBE :</translation>
    </message>
    <message>
        <source>MIC HPF :</source>
        <translation>MIC HPF :</translation>
    </message>
    <message>
        <source>Limit Level :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>Attack Time :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>Release Time :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>Limit Ratio :</source>
        <translation>Limit Ratio :</translation>
    </message>
</context>
<context>
    <name>WidgetMusic</name>
    <message>
        <source>Music Port :</source>
        <translation>Music Port :</translation>
    </message>
    <message>
        <source>Music Gain :</source>
        <translation>Music Gain :</translation>
    </message>
    <message>
        <source> BT</source>
        <translation> BT</translation>
    </message>
    <message>
        <source> OPT</source>
        <translation> OPT</translation>
    </message>
    <message>
        <source>Music HPF :</source>
        <translation>Music HPF :</translation>
    </message>
    <message>
        <source>LHP :</source>
        <translation>LHP :</translation>
    </message>
</context>
<context>
    <name>WidgetPass_2</name>
    <message>
        <source>频率:</source>
        <translation>Freq:</translation>
    </message>
    <message>
        <source>高通:</source>
        <translation>HPF:</translation>
    </message>
    <message>
        <source>低通:</source>
        <translation>LPF:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>斜率:</source>
        <translation>Slope:</translation>
    </message>
    <message>
        <source>宁克</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butter</translation>
    </message>
</context>
<context>
    <name>WidgetRouteSetting</name>
    <message>
        <source>重置</source>
        <translation>RST</translation>
    </message>
    <message>
        <source>  提示</source>
        <translation>  Tips</translation>
    </message>
    <message>
        <source>输出配置清空或恢复默认</source>
        <translation>Output claer or restore to default</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>WidgetSub</name>
    <message>
        <source>音乐电平 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>麦克风电平 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>音乐音量 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>直达声音量 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>压限启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>压限启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>压限释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压缩比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压限比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>高通 :</source>
        <translation>HPF :</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>延时 :</source>
        <translation>Delay :</translation>
    </message>
    <message>
        <source>低通 :</source>
        <translation>LPF :</translation>
    </message>
    <message>
        <source>滤波器斜率 :</source>
        <translation>LPH :</translation>
    </message>
    <message>
        <source> Bessel-24dB</source>
        <translation> Bessel-24dB</translation>
    </message>
    <message>
        <source> Butterowr-24dB</source>
        <translation> Butterowr-24dB</translation>
    </message>
    <message>
        <source> Link-Riley-24dB</source>
        <translation> Link-Riley-24dB</translation>
    </message>
    <message>
        <source> USER 12dB</source>
        <translation> USER 12dB</translation>
    </message>
    <message>
        <source> USER 24dB</source>
        <translation> USER 24dB</translation>
    </message>
</context>
<context>
    <name>WidgetSurround</name>
    <message>
        <source>音乐电平 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>麦克风电平 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>回声效果电平 :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>混响效果电平 :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>音乐音量 :</source>
        <translation>Music Level :</translation>
    </message>
    <message>
        <source>直达声音量 :</source>
        <translation>Direct Level :</translation>
    </message>
    <message>
        <source>回声效果音量 :</source>
        <translation>ECHO Level :</translation>
    </message>
    <message>
        <source>混响效果音量 :</source>
        <translation>Reverb Level :</translation>
    </message>
    <message>
        <source>压限启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>压限启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>压限释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压缩比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>启动电平 :</source>
        <translation>Limit Level :</translation>
    </message>
    <message>
        <source>启动时间 :</source>
        <translation>Attack Time :</translation>
    </message>
    <message>
        <source>释放时间 :</source>
        <translation>Release Time :</translation>
    </message>
    <message>
        <source>压限比例 :</source>
        <translation>Limit Ratio :</translation>
    </message>
    <message>
        <source>高通 :</source>
        <translation>HPF :</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>左通道延时 :</source>
        <translation>L CH Delay :</translation>
    </message>
    <message>
        <source>右通道延时 :</source>
        <translation>R CH Delay :</translation>
    </message>
    <message>
        <source>左通道 :</source>
        <translation>L CH :</translation>
    </message>
    <message>
        <source>右通道 :</source>
        <translation>R CH :</translation>
    </message>
</context>
<context>
    <name>WidgetSystem</name>
    <message>
        <source>音量管理</source>
        <translation>Volume management</translation>
    </message>
    <message>
        <source>音乐起始音量 :</source>
        <translation>Music Start :</translation>
    </message>
    <message>
        <source>音乐最大音量 :</source>
        <translation>Music Limit :</translation>
    </message>
    <message>
        <source>话筒起始音量 :</source>
        <translation>Mic Start :</translation>
    </message>
    <message>
        <source>话筒最大音量 :</source>
        <translation>Mic Limit :</translation>
    </message>
    <message>
        <source>效果起始音量 :</source>
        <translation>Effect Start :</translation>
    </message>
    <message>
        <source>效果最大音量 :</source>
        <translation>Effect Limit :</translation>
    </message>
    <message>
        <source>自动键盘锁</source>
        <translation>Auto Key Lock</translation>
    </message>
    <message>
        <source>旧密码 :</source>
        <translation>Old Password :</translation>
    </message>
    <message>
        <source>修改密码 :</source>
        <translation>New Password :</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>系统用户设置</source>
        <translation>Choose:User/Admin</translation>
    </message>
    <message>
        <source>系统密码 :</source>
        <translation>Sys Password :</translation>
    </message>
    <message>
        <source>系统密码修改</source>
        <translation>Modify Sys Password</translation>
    </message>
    <message>
        <source>新密码输入 :</source>
        <translation>New Password :</translation>
    </message>
    <message>
        <source>新密码确定 :</source>
        <translation>Confirm Password :</translation>
    </message>
    <message>
        <source>新密码确认 :</source>
        <translation>Confirm Password :</translation>
    </message>
    <message>
        <source>自动键盘锁密码修改</source>
        <translation>Modify Auto Key Lock Password</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>电脑数据备份管理</source>
        <translation>Data Backup Management</translation>
    </message>
    <message>
        <source>模式名称 :</source>
        <translation>Mode Name :</translation>
    </message>
    <message>
        <source>保存数据到电脑</source>
        <translation>Save Data to File</translation>
    </message>
    <message>
        <source>上传数据到设备</source>
        <translation>Load Data to Device</translation>
    </message>
    <message>
        <source>上传数据</source>
        <translation>UpLoad Data</translation>
    </message>
    <message>
        <source>设备模式管理  (当前模式:1)</source>
        <translation>Device Mode Management (Current Mode:1)</translation>
    </message>
    <message>
        <source>设备模式管理 (</source>
        <translation>Device Mode Management (</translation>
    </message>
    <message>
        <source>当前模式:</source>
        <translation>Current Mode:</translation>
    </message>
    <message>
        <source>备份文件名称 :</source>
        <translation>Backup File Name :</translation>
    </message>
    <message>
        <source>设备模式 :</source>
        <translation>Device Mode :</translation>
    </message>
    <message>
        <source>调用模式</source>
        <translation>Call Mode</translation>
    </message>
    <message>
        <source>保存模式</source>
        <translation>Save Mode</translation>
    </message>
    <message>
        <source>版本号:</source>
        <translation>Software:</translation>
    </message>
    <message>
        <source>固件版本号</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>设备管理密码</source>
        <translation>Device Management ID</translation>
    </message>
    <message>
        <source>设备管理码</source>
        <translation>Device Management ID</translation>
    </message>
    <message>
        <source>红外遥控管理</source>
        <translation>Infrated Remote Control Management</translation>
    </message>
    <message>
        <source>IP地址 :</source>
        <translation>IP Address :</translation>
    </message>
    <message>
        <source>端口 :</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>端口 ：</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>(PC)Data Name</translation>
    </message>
    <message>
        <source>系统密码错误!</source>
        <translation>Sys Password error!</translation>
    </message>
    <message>
        <source>设置用户模式成功!</source>
        <translation>Set to User  !</translation>
    </message>
    <message>
        <source>设置管理员模式成功!</source>
        <translation>Set to Administrator  !</translation>
    </message>
    <message>
        <source>旧密码错误!</source>
        <translation>Old password error!</translation>
    </message>
    <message>
        <source>密码不一致!</source>
        <translation>Password inconsistency!</translation>
    </message>
    <message>
        <source>修改系统密码成功!</source>
        <translation>The system password has been successfully modified !</translation>
    </message>
    <message>
        <source>修改密码成功!</source>
        <translation>Password modification successful !</translation>
    </message>
    <message>
        <source>调用成功!</source>
        <translation>Load successful !</translation>
    </message>
    <message>
        <source>保存模式成功!</source>
        <translation>Save mode successful!</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>模式名称不能为空!</source>
        <translation>The mode name cannot be empty!</translation>
    </message>
    <message>
        <source>是否保存文件?</source>
        <translation>Do you want to save the file?</translation>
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
        <source>文件名重复！</source>
        <translation>Duplicate file name！</translation>
    </message>
    <message>
        <source>未选择文件</source>
        <translation>No file selected</translation>
    </message>
    <message>
        <source>数据上传成功!</source>
        <translation>Load Data to Device successful</translation>
    </message>
    <message>
        <source>备份文件无效!</source>
        <translation>The backup file is not valid!</translation>
    </message>
</context>
<context>
    <name>WidgetTitle_2</name>
    <message>
        <source> 选项</source>
        <translation> Opt</translation>
    </message>
    <message>
        <source>  语言</source>
        <translation>  Language</translation>
    </message>
    <message>
        <source>  恢复出厂设置</source>
        <translation>  Factory Reset</translation>
    </message>
    <message>
        <source>  查看固件版本号</source>
        <translation>  Firmware Version</translation>
    </message>
    <message>
        <source>  查看软件版本号</source>
        <translation>  Software Version</translation>
    </message>
    <message>
        <source>  固件升级</source>
        <translation>  Firmware Upgrade</translation>
    </message>
    <message>
        <source>  噪声门阈值</source>
        <translation>  Noise gate threshold</translation>
    </message>
    <message>
        <source>  唱盒</source>
        <translation>  Sing Case</translation>
    </message>
    <message>
        <source> 调用</source>
        <translation> Load</translation>
    </message>
    <message>
        <source>  调用</source>
        <translation>  Load</translation>
    </message>
    <message>
        <source> 保存</source>
        <translation> Save</translation>
    </message>
    <message>
        <source>  保存</source>
        <translation>  Save</translation>
    </message>
    <message>
        <source> 导入</source>
        <translation> Import</translation>
    </message>
    <message>
        <source>  导入</source>
        <translation>  Import</translation>
    </message>
    <message>
        <source> 导出</source>
        <translation> Export</translation>
    </message>
    <message>
        <source>  导出</source>
        <translation>  Export</translation>
    </message>
    <message>
        <source>桥接</source>
        <translation>Bridge</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>路由设置</source>
        <translation>Route</translation>
    </message>
    <message>
        <source>低优先级音源</source>
        <translation>Low Source</translation>
    </message>
    <message>
        <source>高优先级音源</source>
        <translation>High Source</translation>
    </message>
    <message>
        <source> 高电平</source>
        <translation> High Level</translation>
    </message>
    <message>
        <source> 低电平</source>
        <translation> Low Level</translation>
    </message>
    <message>
        <source> 光纤</source>
        <translation> Opt</translation>
    </message>
    <message>
        <source> USB声卡</source>
        <translation> USB</translation>
    </message>
    <message>
        <source> 蓝牙</source>
        <translation> Bluetooth</translation>
    </message>
    <message>
        <source> U盘</source>
        <translation> Usb disk</translation>
    </message>
    <message>
        <source>  提示</source>
        <translation>  Tips</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>该操作会恢复到出厂时的状态</source>
        <translation>The operation will restore factory settings</translation>
    </message>
    <message>
        <source>警告!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>调用内置音效：</source>
        <translation>Load built-in sound:</translation>
    </message>
    <message>
        <source>调用电脑文件：</source>
        <translation>Load the computer file:</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>保存为内置音效：</source>
        <translation>Save as built-in sound effects:</translation>
    </message>
    <message>
        <source>保存为电脑文件：</source>
        <translation>Save as a computer file:</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>请在播放高/低电平时设置</source>
        <translation>Please set when playing high/low level</translation>
    </message>
    <message>
        <source>  高电平信号增益</source>
        <translation>  High level signal gain</translation>
    </message>
    <message>
        <source>  蓝牙信号增益</source>
        <translation>  Bluetooth signal gain</translation>
    </message>
    <message>
        <source>  USB声卡增益</source>
        <translation>  USB Audio Gain</translation>
    </message>
    <message>
        <source>模式文件保存失败</source>
        <translation>Mode file not saved</translation>
    </message>
    <message>
        <source>  桥接</source>
        <translation>  Bridge</translation>
    </message>
</context>
<context>
    <name>WidgetTop_2</name>
    <message>
        <source>参数
均衡</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>图示
均衡</source>
        <translation>GEQ</translation>
    </message>
</context>
</TS>
