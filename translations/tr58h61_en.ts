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
    <message>
        <source>serial port COM&lt;N&gt;, 1 to %1: $TR58H61_COM&lt;N&gt; if set, else the first
of /dev/ttyUSB&lt;N-1&gt;, /dev/ttyACM&lt;N-1&gt;, /dev/ttyS&lt;N-1&gt; (default 1)</source>
        <translation>serial port COM&lt;N&gt;, 1 to %1: $TR58H61_COM&lt;N&gt; if set, else the first
of /dev/ttyUSB&lt;N-1&gt;, /dev/ttyACM&lt;N-1&gt;, /dev/ttyS&lt;N-1&gt; (default 1)</translation>
    </message>
    <message>
        <source>a serial device; a bare name (ttyUSB0) is looked up under /dev</source>
        <translation>a serial device; a bare name (ttyUSB0) is looked up under /dev</translation>
    </message>
    <message>
        <source>the same RTU frames over TCP, as RS-485 device servers carry them</source>
        <translation>the same RTU frames over TCP, as RS-485 device servers carry them</translation>
    </message>
    <message>
        <source>baud rate, 8 data bits, no parity, 1 stop bit (default 9600)</source>
        <translation>baud rate, 8 data bits, no parity, 1 stop bit (default 9600)</translation>
    </message>
    <message>
        <source>time-out of one attempt (default 200 ms plus the answer&apos;s wire time)</source>
        <translation>time-out of one attempt (default 200 ms plus the answer&apos;s wire time)</translation>
    </message>
    <message>
        <source>further attempts after a time-out or a bad CRC, 0 to %1 (default 2)</source>
        <translation>further attempts after a time-out or a bad CRC, 0 to %1 (default 2)</translation>
    </message>
    <message>
        <source>every frame sent and received, in hex, on standard error</source>
        <translation>every frame sent and received, in hex, on standard error</translation>
    </message>
    <message>
        <source>this help; COMMAND --help shows a command&apos;s</source>
        <translation>this help; COMMAND --help shows a command&apos;s</translation>
    </message>
    <message>
        <source>the program&apos;s version</source>
        <translation>the program&apos;s version</translation>
    </message>
    <message>
        <source>from the start of one poll to the start of the next (default 1000);
0 polls as fast as the line allows</source>
        <translation>from the start of one poll to the start of the next (default 1000);
0 polls as fast as the line allows</translation>
    </message>
    <message>
        <source>the number of polls (default 1; 0, until Ctrl+C, when only --interval
is given)</source>
        <translation>the number of polls (default 1; 0, until Ctrl+C, when only --interval
is given)</translation>
    </message>
    <message>
        <source>the first address polled, %1 to %2 (default %1)</source>
        <translation>the first address polled, %1 to %2 (default %1)</translation>
    </message>
    <message>
        <source>the last address polled, %1 to %2 (default %2)</source>
        <translation>the last address polled, %1 to %2 (default %2)</translation>
    </message>
    <message>
        <source>six points M:V, from dry to wet, joined by &apos;,&apos;</source>
        <translation>six points M:V, from dry to wet, joined by &apos;,&apos;</translation>
    </message>
    <message>
        <source>resistance and raw value at the low point</source>
        <translation>resistance and raw value at the low point</translation>
    </message>
    <message>
        <source>resistance and raw value at the high point</source>
        <translation>resistance and raw value at the high point</translation>
    </message>
    <message>
        <source>write the results to the sensor at --station, read each back, compare</source>
        <translation>write the results to the sensor at --station, read each back, compare</translation>
    </message>
    <message>
        <source>append the run to FILE (created if missing) as JSON lines: see the
manual page for the lines of a run</source>
        <translation>append the run to FILE (created if missing) as JSON lines: see the
manual page for the lines of a run</translation>
    </message>
    <message>
        <source>several stations: the silence between an answer (or a time-out) and
the next request (default 3.5 characters, 1.75 ms above 19200 Bd)</source>
        <translation>several stations: the silence between an answer (or a time-out) and
the next request (default 3.5 characters, 1.75 ms above 19200 Bd)</translation>
    </message>
    <message>
        <source>several stations: stop asking a station after N rounds without an
answer (default: ask it every round)</source>
        <translation>several stations: stop asking a station after N rounds without an
answer (default: ask it every round)</translation>
    </message>
    <message>
        <source>the rates tried in turn, joined by &apos;,&apos; (find: 4800,9600,14400,19200;
scan: the --baud)</source>
        <translation>the rates tried in turn, joined by &apos;,&apos; (find: 4800,9600,14400,19200;
scan: the --baud)</translation>
    </message>
    <message>
        <source>go on by itself when a new sensor answers after the last one left</source>
        <translation>go on by itself when a new sensor answers after the last one left</translation>
    </message>
    <message>
        <source>commission one sensor and end</source>
        <translation>commission one sensor and end</translation>
    </message>
    <message>
        <source>the session of the record to report, 1 the first (default: the last)</source>
        <translation>the session of the record to report, 1 the first (default: the last)</translation>
    </message>
    <message>
        <source>the report&apos;s language: zh or en (default: zh where the locale is Chinese,
otherwise en)</source>
        <translation>the report&apos;s language: zh or en (default: zh where the locale is Chinese,
otherwise en)</translation>
    </message>
    <message>
        <source>moisture and temperature, once or timed</source>
        <translation>moisture and temperature, once or timed</translation>
    </message>
    <message>
        <source>Reads the measurement registers 0 and 1 and prints moisture (%) and temperature (℃)
as the window shows them. With --interval or --count it polls at the interval, N times,
or until Ctrl+C when N is 0; a poll that goes unanswered is reported on standard error
and the polling goes on.
</source>
        <translation>Reads the measurement registers 0 and 1 and prints moisture (%) and temperature (℃)
as the window shows them. With --interval or --count it polls at the interval, N times,
or until Ctrl+C when N is 0; a poll that goes unanswered is reported on standard error
and the polling goes on.
</translation>
    </message>
    <message>
        <source>csv columns: time,station,moisture,temperature (ISO 8601 UTC, milliseconds);
no header when standard output is a file that already holds data.
A timed poll with a count shows its progress on standard error when that is a terminal.
Exit status 1 when a poll went unanswered, 3 when the sensor refused one.
</source>
        <translation>csv columns: time,station,moisture,temperature (ISO 8601 UTC, milliseconds);
no header when standard output is a file that already holds data.
A timed poll with a count shows its progress on standard error when that is a terminal.
Exit status 1 when a poll went unanswered, 3 when the sensor refused one.
</translation>
    </message>
    <message>
        <source>parameter registers %1</source>
        <translation>parameter registers %1</translation>
    </message>
    <message>
        <source>csv columns: register,value
</source>
        <translation>csv columns: register,value
</translation>
    </message>
    <message>
        <source>write a parameter register, read it back, compare</source>
        <translation>write a parameter register, read it back, compare</translation>
    </message>
    <message>
        <source>Writes VALUE, in the window&apos;s units, to parameter register REG (%1), scaled and
rounded as the window writes it (registers %2 times 1000, %3 times 10), then
reads the register back and compares. VALUE lies from -%4 to %4, and scaled and
rounded it is no lower than %5 (so -35.535 in registers %2); a negative value
travels as the value plus 65536, and a scaled value above %4 is written as %4.
</source>
        <translation>Writes VALUE, in the window&apos;s units, to parameter register REG (%1), scaled and
rounded as the window writes it (registers %2 times 1000, %3 times 10), then
reads the register back and compares. VALUE lies from -%4 to %4, and scaled and
rounded it is no lower than %5 (so -35.535 in registers %2); a negative value
travels as the value plus 65536, and a scaled value above %4 is written as %4.
</translation>
    </message>
    <message>
        <source>csv columns: register,value,written,read
Exit status 3 when the sensor refuses the write or the register reads back otherwise.
</source>
        <translation>csv columns: register,value,written,read
Exit status 3 when the sensor refuses the write or the register reads back otherwise.
</translation>
    </message>
    <message>
        <source>registers %1 in one request</source>
        <translation>registers %1 in one request</translation>
    </message>
    <message>
        <source>Reads registers %1 in one request. Registers 2 to 11 are shown as the window&apos;s
read-all shows them (a value above 30000 counts as negative, except in register 3),
registers 12 to 21 as a single read shows them.
</source>
        <translation>Reads registers %1 in one request. Registers 2 to 11 are shown as the window&apos;s
read-all shows them (a value above 30000 counts as negative, except in register 3),
registers 12 to 21 as a single read shows them.
</translation>
    </message>
    <message>
        <source>raw voltage registers %1</source>
        <translation>raw voltage registers %1</translation>
    </message>
    <message>
        <source>Reads raw registers as whole numbers: %1 (PT100), %2 (voltage maximum), %3 (voltage
minimum), %4 (present voltage).
</source>
        <translation>Reads raw registers as whole numbers: %1 (PT100), %2 (voltage maximum), %3 (voltage
minimum), %4 (present voltage).
</translation>
    </message>
    <message>
        <source>the address of the one sensor on the line</source>
        <translation>the address of the one sensor on the line</translation>
    </message>
    <message>
        <source>Asks address %1, which a sensor answers from its own address, for the address of the
one sensor on the line. With more than one sensor on the line the answers collide.
</source>
        <translation>Asks address %1, which a sensor answers from its own address, for the address of the
one sensor on the line. With more than one sensor on the line the answers collide.
</translation>
    </message>
    <message>
        <source>csv columns: address
</source>
        <translation>csv columns: address
</translation>
    </message>
    <message>
        <source>change the address of --station to NEW</source>
        <translation>change the address of --station to NEW</translation>
    </message>
    <message>
        <source>Changes the address of the sensor at --station to NEW (1 to %1, as the window allows),
then polls NEW to confirm. The sensor may answer the change from either address, in its
own six-byte layout (byte 3 the new address) or as an echo of the request. Station 0 is
never written.
</source>
        <translation>Changes the address of the sensor at --station to NEW (1 to %1, as the window allows),
then polls NEW to confirm. The sensor may answer the change from either address, in its
own six-byte layout (byte 3 the new address) or as an echo of the request. Station 0 is
never written.
</translation>
    </message>
    <message>
        <source>csv columns: station,address
Exit status 1 when no sensor answers a poll at NEW afterwards; 3 when the sensor refuses
the change or reports another address.
</source>
        <translation>csv columns: station,address
Exit status 1 when no sensor answers a poll at NEW afterwards; 3 when the sensor refuses
the change or reports another address.
</translation>
    </message>
    <message>
        <source>poll each address, list those that answer</source>
        <translation>poll each address, list those that answer</translation>
    </message>
    <message>
        <source>Polls each address from A to B and lists those that answer, with their moisture
and temperature. Each address gets one attempt unless --retries is given.
Shows its progress on standard error when that is a terminal.
</source>
        <translation>Polls each address from A to B and lists those that answer, with their moisture
and temperature. Each address gets one attempt unless --retries is given.
Shows its progress on standard error when that is a terminal.
</translation>
    </message>
    <message>
        <source>csv columns: station,moisture,temperature
Exit status 1, with a message, when no address answers.
</source>
        <translation>csv columns: station,moisture,temperature
Exit status 1, with a message, when no address answers.
</translation>
    </message>
    <message>
        <source>the five moisture-curve coefficients</source>
        <translation>the five moisture-curve coefficients</translation>
    </message>
    <message>
        <source>Six points of the moisture curve, from dry to wet, each the moisture in percent
and the sensor&apos;s raw voltage there (voltage register %1). Prints the five segment
coefficients (registers %2) as the window computes them.
</source>
        <translation>Six points of the moisture curve, from dry to wet, each the moisture in percent
and the sensor&apos;s raw voltage there (voltage register %1). Prints the five segment
coefficients (registers %2) as the window computes them.
</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Without --write nothing is sent and no port is opened.
csv columns: register,value (with --write: register,value,written,read)
</source>
        <translation>Without --write nothing is sent and no port is opened.
csv columns: register,value (with --write: register,value,written,read)
</translation>
    </message>
    <message>
        <source>the PT100 slope LA and offset OF</source>
        <translation>the PT100 slope LA and offset OF</translation>
    </message>
    <message>
        <source>The PT100&apos;s resistance in ohms and the sensor&apos;s raw value there (voltage register
%1), at a low and at a high temperature. Prints the slope LA (register %2) and the
offset OF (register %3).
</source>
        <translation>The PT100&apos;s resistance in ohms and the sensor&apos;s raw value there (voltage register
%1), at a low and at a high temperature. Prints the slope LA (register %2) and the
offset OF (register %3).
</translation>
    </message>
    <message>
        <source>a calibration session of a record as a printable report</source>
        <translation>a calibration session of a record as a printable report</translation>
    </message>
    <message>
        <source>the one sensor on the line: its address and rate</source>
        <translation>the one sensor on the line: its address and rate</translation>
    </message>
    <message>
        <source>Asks address %1, which a sensor answers from its own address, once at each rate in
turn, with the time-out fitted to the rate, and prints the address and the rate of
the first clean answer. With more than one sensor on the line the answers collide:
reported as garbled.
</source>
        <translation>Asks address %1, which a sensor answers from its own address, once at each rate in
turn, with the time-out fitted to the rate, and prints the address and the rate of
the first clean answer. With more than one sensor on the line the answers collide:
reported as garbled.
</translation>
    </message>
    <message>
        <source>csv columns: address,baud
Exit status 1, with a message, when nothing answers at any rate or the answer is
garbled.
</source>
        <translation>csv columns: address,baud
Exit status 1, with a message, when nothing answers at any rate or the answer is
garbled.
</translation>
    </message>
    <message>
        <source>give sensor after sensor an address and parameters</source>
        <translation>give sensor after sensor an address and parameters</translation>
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
        <translation>A production line&apos;s loop, from the JSON recipe RECIPE (see the manual page): for each
sensor, find it at the recipe&apos;s rate, give it its address (never one that answers
already), confirm with a poll, write each parameter with read-back, poll once and
check the reading, append a line to the record and print the verdict; then wait
for the next sensor (Enter, or with --auto by itself). A sensor that fails a step is
left as far as it got, recorded as failed, and the loop goes on. Ctrl+C ends between
sensors, or after the record line of the sensor in hand.
</translation>
    </message>
    <message>
        <source>Usage: tr58h61-cli [OPTIONS] COMMAND [ARGS]

Commissioning, logging and calibration of TR58H61 soil-moisture and PT100 sensors
over Modbus RTU, from a terminal or a script. Every answer is checked (CRC, station,
function, byte count, exception answers); values are the texts the window shows.

</source>
        <translation>Usage: tr58h61-cli [OPTIONS] COMMAND [ARGS]

Commissioning, logging and calibration of TR58H61 soil-moisture and PT100 sensors
over Modbus RTU, from a terminal or a script. Every answer is checked (CRC, station,
function, byte count, exception answers); values are the texts the window shows.

</translation>
    </message>
    <message>
        <source>Line:
</source>
        <translation>Line:
</translation>
    </message>
    <message>
        <source>Output:
</source>
        <translation>Output:
</translation>
    </message>
    <message>
        <source>
Commands:
</source>
        <translation>
Commands:
</translation>
    </message>
    <message>
        <source>Usage: tr58h61-cli [OPTIONS] </source>
        <translation>Usage: tr58h61-cli [OPTIONS] </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>register %1 takes values from %2 to %3</source>
        <translation>register %1 takes values from %2 to %3</translation>
    </message>
    <message>
        <source>, and writes those above %1 as %1</source>
        <translation>, and writes those above %1 as %1</translation>
    </message>
    <message>
        <source>the %1 of point %2 is not a number</source>
        <translation>the %1 of point %2 is not a number</translation>
    </message>
    <message>
        <source>moisture</source>
        <translation>moisture</translation>
    </message>
    <message>
        <source>voltage</source>
        <translation>voltage</translation>
    </message>
    <message>
        <source>points %1 and %2 have the same voltage</source>
        <translation>points %1 and %2 have the same voltage</translation>
    </message>
    <message>
        <source>coefficient %1 overflows: look at points %2 and %3</source>
        <translation>coefficient %1 overflows: look at points %2 and %3</translation>
    </message>
    <message>
        <source>the %1 of --%2 is not a number</source>
        <translation>the %1 of --%2 is not a number</translation>
    </message>
    <message>
        <source>resistance</source>
        <translation>resistance</translation>
    </message>
    <message>
        <source>raw value</source>
        <translation>raw value</translation>
    </message>
    <message>
        <source>the raw value of --high must lie above that of --low</source>
        <translation>the raw value of --high must lie above that of --low</translation>
    </message>
    <message>
        <source>the slope LA overflows: look at both points</source>
        <translation>the slope LA overflows: look at both points</translation>
    </message>
    <message>
        <source>the offset OF overflows: look at the high point</source>
        <translation>the offset OF overflows: look at the high point</translation>
    </message>
    <message>
        <source>%1 refused %2: %3 (exception %4)</source>
        <translation>%1 refused %2: %3 (exception %4)</translation>
    </message>
    <message>
        <source>no answer from %1 to %2 (%3 attempts, time-out %4 ms)</source>
        <translation>no answer from %1 to %2 (%3 attempts, time-out %4 ms)</translation>
    </message>
    <message>
        <source>; %1 bytes came that were no answer to it (another station, or noise)</source>
        <translation>; %1 bytes came that were no answer to it (another station, or noise)</translation>
    </message>
    <message>
        <source>; an answer stopped short after %1 bytes</source>
        <translation>; an answer stopped short after %1 bytes</translation>
    </message>
    <message>
        <source>the answer from %1 to %2 had a bad CRC (%3 attempts)</source>
        <translation>the answer from %1 to %2 had a bad CRC (%3 attempts)</translation>
    </message>
    <message>
        <source>%1 answered %2 with a frame that does not fit it:%3</source>
        <translation>%1 answered %2 with a frame that does not fit it:%3</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>no answer to the poll: %1; polling goes on when it is back</source>
        <translation>no answer to the poll: %1; polling goes on when it is back</translation>
    </message>
    <message>
        <source>the poll</source>
        <translation>the poll</translation>
    </message>
    <message>
        <source>poll %1/%2</source>
        <translation>poll %1/%2</translation>
    </message>
    <message>
        <source>the read of register %1</source>
        <translation>the read of register %1</translation>
    </message>
    <message>
        <source>the write of register %1</source>
        <translation>the write of register %1</translation>
    </message>
    <message>
        <source>%1 echoed the write of register %2 with the value %3, not %4</source>
        <translation>%1 echoed the write of register %2 with the value %3, not %4</translation>
    </message>
    <message>
        <source>the read-back of register %1</source>
        <translation>the read-back of register %1</translation>
    </message>
    <message>
        <source>register %1 of %2 reads back %3 after %4 was written</source>
        <translation>register %1 of %2 reads back %3 after %4 was written</translation>
    </message>
    <message>
        <source>write: VALUE &apos;%1&apos; cannot be written to register %2: %3 (%4)</source>
        <translation>write: VALUE &apos;%1&apos; cannot be written to register %2: %3 (%4)</translation>
    </message>
    <message>
        <source>the read-all</source>
        <translation>the read-all</translation>
    </message>
    <message>
        <source>the address read (to address 250)</source>
        <translation>the address read (to address 250)</translation>
    </message>
    <message>
        <source>the sensor</source>
        <translation>the sensor</translation>
    </message>
    <message>
        <source>set-address: NEW &apos;%1&apos; is refused for station %2: %3</source>
        <translation>set-address: NEW &apos;%1&apos; is refused for station %2: %3</translation>
    </message>
    <message>
        <source>the address change</source>
        <translation>the address change</translation>
    </message>
    <message>
        <source>%1 answered the address change with address %2, not %3</source>
        <translation>%1 answered the address change with address %2, not %3</translation>
    </message>
    <message>
        <source>station %1 took the change, but no sensor answers a poll at %2</source>
        <translation>station %1 took the change, but no sensor answers a poll at %2</translation>
    </message>
    <message>
        <source>scan: station %1 (%2 of %3), %4 found</source>
        <translation>scan: station %1 (%2 of %3), %4 found</translation>
    </message>
    <message>
        <source>scan: no sensor answered at addresses %1 to %2</source>
        <translation>scan: no sensor answered at addresses %1 to %2</translation>
    </message>
    <message>
        <source>the read of register %1 as found</source>
        <translation>the read of register %1 as found</translation>
    </message>
    <message>
        <source>%1: the result %2 for register %3 cannot be written: %4</source>
        <translation>%1: the result %2 for register %3 cannot be written: %4</translation>
    </message>
    <message>
        <source>%1: nothing was written to the sensor</source>
        <translation>%1: nothing was written to the sensor</translation>
    </message>
    <message>
        <source>calibrate moisture --points &apos;%1&apos;: %2</source>
        <translation>calibrate moisture --points &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>calibrate pt100 --low &apos;%1&apos; --high &apos;%2&apos;: %3</source>
        <translation>calibrate pt100 --low &apos;%1&apos; --high &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>station %1</translation>
    </message>
    <message>
        <source>give one of --port, --device and --tcp</source>
        <translation>give one of --port, --device and --tcp</translation>
    </message>
    <message>
        <source>--device needs a path</source>
        <translation>--device needs a path</translation>
    </message>
    <message>
        <source>--record needs a file</source>
        <translation>--record needs a file</translation>
    </message>
    <message>
        <source>--output needs a file</source>
        <translation>--output needs a file</translation>
    </message>
    <message>
        <source>calibrate needs moisture or pt100</source>
        <translation>calibrate needs moisture or pt100</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>write needs REG and VALUE</source>
        <translation>write needs REG and VALUE</translation>
    </message>
    <message>
        <source>set-address needs NEW</source>
        <translation>set-address needs NEW</translation>
    </message>
    <message>
        <source>calibrate moisture needs --points</source>
        <translation>calibrate moisture needs --points</translation>
    </message>
    <message>
        <source>calibrate pt100 needs --low and --high</source>
        <translation>calibrate pt100 needs --low and --high</translation>
    </message>
    <message>
        <source>report needs RECORD</source>
        <translation>report needs RECORD</translation>
    </message>
    <message>
        <source>report needs --output</source>
        <translation>report needs --output</translation>
    </message>
    <message>
        <source>commission needs RECIPE</source>
        <translation>commission needs RECIPE</translation>
    </message>
    <message>
        <source>commission: give --auto or --once, not both</source>
        <translation>commission: give --auto or --once, not both</translation>
    </message>
    <message>
        <source>the serial devices, by what they are</source>
        <translation>the serial devices, by what they are</translation>
    </message>
    <message>
        <source>Lists each serial device of the machine: the window&apos;s COM number that opens it,
its /dev/serial/by-id name (one that survives re-plugging) and the adapter&apos;s USB
maker, product and serial number. Sends nothing and opens no port.
</source>
        <translation>Lists each serial device of the machine: the window&apos;s COM number that opens it,
its /dev/serial/by-id name (one that survives re-plugging) and the adapter&apos;s USB
maker, product and serial number. Sends nothing and opens no port.
</translation>
    </message>
    <message>
        <source>csv columns: port,device,by-id,manufacturer,product,serial
</source>
        <translation>csv columns: port,device,by-id,manufacturer,product,serial
</translation>
    </message>
    <message>
        <source>the device server takes nothing more</source>
        <translation>the device server takes nothing more</translation>
    </message>
    <message>
        <source>the record: %1</source>
        <translation>the record: %1</translation>
    </message>
    <message>
        <source>the record holds an address change from %1 to %2 without its outcome: a sensor answers at %2; %2 stays taken</source>
        <translation>the record holds an address change from %1 to %2 without its outcome: a sensor answers at %2; %2 stays taken</translation>
    </message>
    <message>
        <source>the record holds an address change from %1 to %2 without its outcome: nothing answers at %2 (the sensor has left the line, or kept its address); %2 stays taken</source>
        <translation>the record holds an address change from %1 to %2 without its outcome: nothing answers at %2 (the sensor has left the line, or kept its address); %2 stays taken</translation>
    </message>
    <message>
        <source>the record holds an address change from %1 to %2 without its outcome: the poll at %2 was not answered cleanly; %2 stays taken</source>
        <translation>the record holds an address change from %1 to %2 without its outcome: the poll at %2 was not answered cleanly; %2 stays taken</translation>
    </message>
    <message>
        <source>, yet it answers at %1</source>
        <translation>, yet it answers at %1</translation>
    </message>
    <message>
        <source>the record could not be written</source>
        <translation>the record could not be written</translation>
    </message>
    <message>
        <source>address of the sensor, 1 to %1 (default 1); the address read goes
to %2 whatever it is</source>
        <translation>address of the sensor, 1 to %1 (default 1); the address read goes
to %2 whatever it is</translation>
    </message>
    <message>
        <source>names &quot;%1&quot; twice in one object (again on line %2)</source>
        <translation>names &quot;%1&quot; twice in one object (again on line %2)</translation>
    </message>
    <message>
        <source>
Exit status: 0 success; 1 no valid answer; 2 usage error; 3 the sensor refused, or a
read-back differs; 4 the port could not be opened; 5 the record could not be written;
6 standard output could not be written; 7 a write was clamped at the register&apos;s largest
value.
</source>
        <translation>
Exit status: 0 success; 1 no valid answer; 2 usage error; 3 the sensor refused, or a
read-back differs; 4 the port could not be opened; 5 the record could not be written;
6 standard output could not be written; 7 a write was clamped at the register&apos;s largest
value.
</translation>
    </message>
    <message>
        <source>write: VALUE &apos;%1&apos; is above what register %2 holds: it was written as %3, the largest value</source>
        <translation>write: VALUE &apos;%1&apos; is above what register %2 holds: it was written as %3, the largest value</translation>
    </message>
    <message>
        <source>Reads each parameter register (%1) with a request of its own and prints it as the
window&apos;s read-all shows it, in the window&apos;s units: registers %2 as &quot;1.000&quot;, %3 as
&quot;93.4&quot;, the others as whole numbers; in registers 2 to 11 but 3 a value above 30000
counts as negative. Stops at the first register that is not answered.
</source>
        <translation>Reads each parameter register (%1) with a request of its own and prints it as the
window&apos;s read-all shows it, in the window&apos;s units: registers %2 as &quot;1.000&quot;, %3 as
&quot;93.4&quot;, the others as whole numbers; in registers 2 to 11 but 3 a value above 30000
counts as negative. Stops at the first register that is not answered.
</translation>
    </message>
    <message>
        <source>csv columns: register,value,raw (the register&apos;s own value)
</source>
        <translation>csv columns: register,value,raw (the register&apos;s own value)
</translation>
    </message>
    <message>
        <source>the time stamps of --format influx: ns (default) or ms</source>
        <translation>the time stamps of --format influx: ns (default) or ms</translation>
    </message>
    <message>
        <source>sensors commissioned: %1 (%2 passed, %3 failed)</source>
        <translation>sensors commissioned: %1 (%2 passed, %3 failed)</translation>
    </message>
    <message>
        <source>two answers from %1 to %2 came that cannot be told apart (one is the late answer of an earlier request)</source>
        <translation>two answers from %1 to %2 came that cannot be told apart (one is the late answer of an earlier request)</translation>
    </message>
    <message>
        <source>it is no regular file (a FIFO or a device); &apos;-&apos; reads standard input</source>
        <translation>it is no regular file (a FIFO or a device); &apos;-&apos; reads standard input</translation>
    </message>
    <message>
        <source>it holds %1 bytes, more than the %2 a record may hold</source>
        <translation>it holds %1 bytes, more than the %2 a record may hold</translation>
    </message>
    <message>
        <source>cannot open the record %1: %2</source>
        <translation>cannot open the record %1: %2</translation>
    </message>
    <message>
        <source>cannot write the record %1: %2</source>
        <translation>cannot write the record %1: %2</translation>
    </message>
    <message>
        <source>csv columns: time,old_address,new_address,result,reason
Exit status 0 when every sensor passed, 1 when one did not answer, 3 when one
failed a check; 5 when the record cannot be written; 2 for a recipe that is
wrong.
</source>
        <translation>csv columns: time,old_address,new_address,result,reason
Exit status 0 when every sensor passed, 1 when one did not answer, 3 when one
failed a check; 5 when the record cannot be written; 2 for a recipe that is
wrong.
</translation>
    </message>
    <message>
        <source>text (default), csv (with a header line), json (one object a line),
influx (InfluxDB line protocol, for poll) or recipe (read-all&apos;s setup in
the form commission reads)</source>
        <translation>text (default), csv (with a header line), json (one object a line),
influx (InfluxDB line protocol, for poll) or recipe (read-all&apos;s setup in
the form commission reads)</translation>
    </message>
    <message>
        <source>write the report to FILE: PDF for a name ending in .pdf, otherwise HTML
(&apos;-&apos; for standard output)</source>
        <translation>write the report to FILE: PDF for a name ending in .pdf, otherwise HTML
(&apos;-&apos; for standard output)</translation>
    </message>
    <message>
        <source>check the record&apos;s hash chain and say, run by run, which lines were
changed or taken out, instead of writing a report</source>
        <translation>check the record&apos;s hash chain and say, run by run, which lines were
changed or taken out, instead of writing a report</translation>
    </message>
    <message>
        <source>the probe&apos;s serial number, for the record and the report</source>
        <translation>the probe&apos;s serial number, for the record and the report</translation>
    </message>
    <message>
        <source>the probe&apos;s tag (where it is known by on site)</source>
        <translation>the probe&apos;s tag (where it is known by on site)</translation>
    </message>
    <message>
        <source>the site or location of the probe</source>
        <translation>the site or location of the probe</translation>
    </message>
    <message>
        <source>the customer or job number</source>
        <translation>the customer or job number</translation>
    </message>
    <message>
        <source>who calibrates</source>
        <translation>who calibrates</translation>
    </message>
    <message>
        <source>the reference instrument&apos;s name</source>
        <translation>the reference instrument&apos;s name</translation>
    </message>
    <message>
        <source>the reference instrument&apos;s serial number</source>
        <translation>the reference instrument&apos;s serial number</translation>
    </message>
    <message>
        <source>the number of the reference instrument&apos;s certificate</source>
        <translation>the number of the reference instrument&apos;s certificate</translation>
    </message>
    <message>
        <source>when the reference instrument&apos;s calibration is due, YYYY-MM-DD; a date
already past is warned about</source>
        <translation>when the reference instrument&apos;s calibration is due, YYYY-MM-DD; a date
already past is warned about</translation>
    </message>
    <message>
        <source>the room&apos;s temperature in degrees Celsius</source>
        <translation>the room&apos;s temperature in degrees Celsius</translation>
    </message>
    <message>
        <source>the room&apos;s relative humidity in percent</source>
        <translation>the room&apos;s relative humidity in percent</translation>
    </message>
    <message>
        <source>the largest error a point may read with and pass (percent moisture or
degrees Celsius)</source>
        <translation>the largest error a point may read with and pass (percent moisture or
degrees Celsius)</translation>
    </message>
    <message>
        <source>with --format recipe: the sensor&apos;s address in the recipe too, so that the
sensor it is put onto takes it</source>
        <translation>with --format recipe: the sensor&apos;s address in the recipe too, so that the
sensor it is put onto takes it</translation>
    </message>
    <message>
        <source>--format recipe is for read-all only</source>
        <translation>--format recipe is for read-all only</translation>
    </message>
    <message>
        <source>report: give --output or --verify, not both</source>
        <translation>report: give --output or --verify, not both</translation>
    </message>
    <message>
        <source>read-all: --with-address needs --format recipe</source>
        <translation>read-all: --with-address needs --format recipe</translation>
    </message>
    <message>
        <source>warning: the reference instrument&apos;s calibration was due on %1</source>
        <translation>warning: the reference instrument&apos;s calibration was due on %1</translation>
    </message>
    <message>
        <source>report: cannot write %1: the PDF writer %2 is missing</source>
        <translation>report: cannot write %1: the PDF writer %2 is missing</translation>
    </message>
    <message>
        <source>session %1 (lines %2 to %3)</source>
        <translation>session %1 (lines %2 to %3)</translation>
    </message>
    <message>
        <source>changed: line %1 is not as written</source>
        <translation>changed: line %1 is not as written</translation>
    </message>
    <message>
        <source>cut: a line before line %1 was taken out, put in or changed</source>
        <translation>cut: a line before line %1 was taken out, put in or changed</translation>
    </message>
    <message>
        <source>not chained: written before the record chained its lines</source>
        <translation>not chained: written before the record chained its lines</translation>
    </message>
    <message>
        <source>intact</source>
        <translation>intact</translation>
    </message>
    <message>
        <source>; abandoned: the run has no finished line</source>
        <translation>; abandoned: the run has no finished line</translation>
    </message>
    <message>
        <source>report: line %1 of %2 is no record line any more</source>
        <translation>report: line %1 of %2 is no record line any more</translation>
    </message>
    <message>
        <source>report: the record %1 was changed after it was written</source>
        <translation>report: the record %1 was changed after it was written</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>%1: unknown option %2</source>
        <translation>%1: unknown option %2</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>calibrate %1 is not moisture or pt100</source>
        <translation>calibrate %1 is not moisture or pt100</translation>
    </message>
    <message>
        <source>%1 %2 is not a port number from 1 to %3</source>
        <translation>%1 %2 is not a port number from 1 to %3</translation>
    </message>
    <message>
        <source>%1 %2 is not a time-out in milliseconds</source>
        <translation>%1 %2 is not a time-out in milliseconds</translation>
    </message>
    <message>
        <source>%1 %2 is not a number from 0 to %3</source>
        <translation>%1 %2 is not a number from 0 to %3</translation>
    </message>
    <message>
        <source>%1 %2 is not an interval in milliseconds</source>
        <translation>%1 %2 is not an interval in milliseconds</translation>
    </message>
    <message>
        <source>%1 %2 is not a whole number of polls</source>
        <translation>%1 %2 is not a whole number of polls</translation>
    </message>
    <message>
        <source>%1 %2 is not an address from %3 to %4</source>
        <translation>%1 %2 is not an address from %3 to %4</translation>
    </message>
    <message>
        <source>%1 %2 is not a gap in milliseconds</source>
        <translation>%1 %2 is not a gap in milliseconds</translation>
    </message>
    <message>
        <source>%1 %2 is not a number of rounds from 1</source>
        <translation>%1 %2 is not a number of rounds from 1</translation>
    </message>
    <message>
        <source>--baud %1 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)</source>
        <translation>--baud %1 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)</translation>
    </message>
    <message>
        <source>--bauds %1: %2 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)</source>
        <translation>--bauds %1: %2 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)</translation>
    </message>
    <message>
        <source>--bauds %1 names %2 twice</source>
        <translation>--bauds %1 names %2 twice</translation>
    </message>
    <message>
        <source>--station %1: %2 is neither a station nor a range A-B of stations, %3 to %4</source>
        <translation>--station %1: %2 is neither a station nor a range A-B of stations, %3 to %4</translation>
    </message>
    <message>
        <source>--station %1: the range %2 runs downwards</source>
        <translation>--station %1: the range %2 runs downwards</translation>
    </message>
    <message>
        <source>--station %1: station %2 is listed twice</source>
        <translation>--station %1: station %2 is listed twice</translation>
    </message>
    <message>
        <source>--station %1 is not a number</source>
        <translation>--station %1 is not a number</translation>
    </message>
    <message>
        <source>--station 0 is the broadcast address: no sensor answers it, and nothing is written to it</source>
        <translation>--station 0 is the broadcast address: no sensor answers it, and nothing is written to it</translation>
    </message>
    <message>
        <source>--station %1 is not an address from 1 to %2 (the address read goes to %3 by itself)</source>
        <translation>--station %1 is not an address from 1 to %2 (the address read goes to %3 by itself)</translation>
    </message>
    <message>
        <source>%1: --station takes one station here; a list is for poll, read, read-all and voltage</source>
        <translation>%1: --station takes one station here; a list is for poll, read, read-all and voltage</translation>
    </message>
    <message>
        <source>--tcp %1 is not HOST:PORT</source>
        <translation>--tcp %1 is not HOST:PORT</translation>
    </message>
    <message>
        <source>--tcp %1 is not HOST:PORT: an IPv6 address goes in brackets, [::1]:502</source>
        <translation>--tcp %1 is not HOST:PORT: an IPv6 address goes in brackets, [::1]:502</translation>
    </message>
    <message>
        <source>--tcp %1 is not HOST:PORT with a port from 1 to 65535</source>
        <translation>--tcp %1 is not HOST:PORT with a port from 1 to 65535</translation>
    </message>
    <message>
        <source>--format %1 is not text, csv, json or influx</source>
        <translation>--format %1 is not text, csv, json or influx</translation>
    </message>
    <message>
        <source>--precision %1 is not ns or ms</source>
        <translation>--precision %1 is not ns or ms</translation>
    </message>
    <message>
        <source>%1: --format influx is for poll</source>
        <translation>%1: --format influx is for poll</translation>
    </message>
    <message>
        <source>--session %1 is not a session number from 1</source>
        <translation>--session %1 is not a session number from 1</translation>
    </message>
    <message>
        <source>--language %1 is not zh or en</source>
        <translation>--language %1 is not zh or en</translation>
    </message>
    <message>
        <source>%1 %2 is not two numbers joined by &apos;:&apos;</source>
        <translation>%1 %2 is not two numbers joined by &apos;:&apos;</translation>
    </message>
    <message>
        <source>--points %1 needs six points M:V, not %2</source>
        <translation>--points %1 needs six points M:V, not %2</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a register number</source>
        <translation>%1: REG %2 is not a register number</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a voltage register (%3)</source>
        <translation>%1: REG %2 is not a voltage register (%3)</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a parameter register (%3)</source>
        <translation>%1: REG %2 is not a parameter register (%3)</translation>
    </message>
    <message>
        <source>%1: REG %2 is not a parameter register (%3); the voltage command reads it</source>
        <translation>%1: REG %2 is not a parameter register (%3); the voltage command reads it</translation>
    </message>
    <message>
        <source>%1: unexpected argument %2</source>
        <translation>%1: unexpected argument %2</translation>
    </message>
    <message>
        <source>%1 needs at least one REG</source>
        <translation>%1 needs at least one REG</translation>
    </message>
    <message>
        <source>scan: --from %1 lies above --to %2</source>
        <translation>scan: --from %1 lies above --to %2</translation>
    </message>
    <message>
        <source>--reference-due %1 is not a date YYYY-MM-DD</source>
        <translation>--reference-due %1 is not a date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>%1 %2 is not a number</source>
        <translation>%1 %2 is not a number</translation>
    </message>
    <message>
        <source>%1 %2 is not a number from 0</source>
        <translation>%1 %2 is not a number from 0</translation>
    </message>
    <message>
        <source>--points: point %1</source>
        <translation>--points: point %1</translation>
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
        <translation>Writes one session of the calibration record RECORD (written by --record or by the
window&apos;s calibration assistant) as a report laid out as a calibration certificate:
the probe and the job, the reference instrument, the conditions, each point&apos;s
reference, reading as found and as left, errors and verdict, the registers before
and after, and lines to sign. A FILE ending in .pdf gets the window&apos;s PDF, any
other name printable HTML. With --verify it checks the record&apos;s hash chain
instead. Sends nothing.
</translation>
    </message>
    <message>
        <source>Exit status 2 when RECORD cannot be read or holds no such session; with
--verify 3 when a line was changed or the chain is broken.
</source>
        <translation>Exit status 2 when RECORD cannot be read or holds no such session; with
--verify 3 when a line was changed or the chain is broken.
</translation>
    </message>
    <message>
        <source>read-all: --format recipe takes one station</source>
        <translation>read-all: --format recipe takes one station</translation>
    </message>
    <message>
        <source>station %1 did not answer in %2 rounds: no longer asked</source>
        <translation>station %1 did not answer in %2 rounds: no longer asked</translation>
    </message>
    <message>
        <source>the address read (to address 250) at %1 Bd was answered garbled: more than one sensor on the line?</source>
        <translation>the address read (to address 250) at %1 Bd was answered garbled: more than one sensor on the line?</translation>
    </message>
    <message>
        <source>no sensor answered the address read (to address 250) at %1 Bd</source>
        <translation>no sensor answered the address read (to address 250) at %1 Bd</translation>
    </message>
    <message>
        <source>the line cannot be set to %1 Bd</source>
        <translation>the line cannot be set to %1 Bd</translation>
    </message>
    <message>
        <source>put the next sensor on the line and press Enter (Ctrl+C ends)</source>
        <translation>put the next sensor on the line and press Enter (Ctrl+C ends)</translation>
    </message>
    <message>
        <source>commission: the recipe was not read</source>
        <translation>commission: the recipe was not read</translation>
    </message>
    <message>
        <source>the sensor answered the address read with address %1, which is no sensor&apos;s address</source>
        <translation>the sensor answered the address read with address %1, which is no sensor&apos;s address</translation>
    </message>
    <message>
        <source>%1: stopped after register %2, the sensor holds what was written up to it</source>
        <translation>%1: stopped after register %2, the sensor holds what was written up to it</translation>
    </message>
    <message>
        <source>cannot write standard output: %1</source>
        <translation>cannot write standard output: %1</translation>
    </message>
    <message>
        <source>--- %1 statistics ---</source>
        <translation>--- %1 statistics ---</translation>
    </message>
    <message>
        <source>%1 requests: answered %2, time-outs %3, CRC errors %4, exceptions %5, other stations %6, echoes %7</source>
        <translation>%1 requests: answered %2, time-outs %3, CRC errors %4, exceptions %5, other stations %6, echoes %7</translation>
    </message>
    <message>
        <source>response time: median %1 ms, 99th percentile %2 ms</source>
        <translation>response time: median %1 ms, 99th percentile %2 ms</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>标定向导…</source>
        <translation>Calibration assistant…</translation>
    </message>
    <message>
        <source>通过网络连接…</source>
        <translation>Connect over the network…</translation>
    </message>
</context>
<context>
    <name>DeviceWatch</name>
    <message>
        <source>the adapter was unplugged or the line hung up</source>
        <translation>the adapter was unplugged or the line hung up</translation>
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
    <message>
        <source>新地址为 1 到 35：本窗口只接受这些（Modbus 允许 1 到 247，读地址发往 250）</source>
        <translation>A new address of 1 to 35: the window takes these only (Modbus allows 1 to 247; the address read goes to 250)</translation>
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
    <message>
        <source>串口已重新打开。</source>
        <translation>The port is open again.</translation>
    </message>
</context>
<context>
    <name>NetworkDialog</name>
    <message>
        <source>通过网络连接</source>
        <translation>Connect over the network</translation>
    </message>
    <message>
        <source>主机：</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>RS-485 设备服务器或现场站的 RTU over TCP 入口：主机名、IPv4 或 IPv6 地址</source>
        <translation>The RTU-over-TCP front of an RS-485 device server or the field station: a host name, an IPv4 or an IPv6 address</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>改用串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>端口应为 1 到 65535 之间的整数：%1</source>
        <translation>The port is a whole number from 1 to 65535: %1</translation>
    </message>
    <message>
        <source>请输入主机名或地址</source>
        <translation>Enter a host name or address</translation>
    </message>
    <message>
        <source>不是主机名或地址：%1</source>
        <translation>Not a host name or address: %1</translation>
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
        <translation>Check that the station or device server runs and the host and port are right; the line reconnects when it answers.</translation>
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
    <name>Station</name>
    <message>
        <source>tr58h61-station: %1
See tr58h61-station --help.
</source>
        <translation>tr58h61-station: %1
See tr58h61-station --help.
</translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <translation>cannot start: %1</translation>
    </message>
    <message>
        <source>--config needs a file</source>
        <translation>--config needs a file</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>unknown argument &quot;%1&quot;</translation>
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
        <translation>Usage: tr58h61-station [--config FILE] [--check-config | --status]
Polls every TR58H61 sensor on every line of the configuration and publishes the readings
to an MQTT broker, with Home Assistant discovery; a reading is kept on disk until the
broker has it.

  --config FILE    the configuration (default /etc/tr58h61/station.yaml)
  --check-config   say what is wrong with the file and where; exit 2, or 0 when it is fine
  --status         print the running service&apos;s counters per station
  --help, --version

SIGHUP reads the file again; SIGTERM ends the service. See tr58h61-station(1).
</translation>
    </message>
    <message>
        <source>%1: %2 (is the service running?)</source>
        <translation>%1: %2 (is the service running?)</translation>
    </message>
    <message>
        <source>station %1, written %2, pid %3</source>
        <translation>station %1, written %2, pid %3</translation>
    </message>
    <message>
        <source>broker %1; queue %2 readings to send, %3 bytes, %4 dropped</source>
        <translation>broker %1; queue %2 readings to send, %3 bytes, %4 dropped</translation>
    </message>
    <message>
        <source>(lost)</source>
        <translation>(lost)</translation>
    </message>
    <message>
        <source>queue full: the %1 oldest readings not yet sent were dropped</source>
        <translation>queue full: the %1 oldest readings not yet sent were dropped</translation>
    </message>
    <message>
        <source>%1 readings in the queue from before, to be sent first</source>
        <translation>%1 readings in the queue from before, to be sent first</translation>
    </message>
    <message>
        <source>broker %1 connected</source>
        <translation>broker %1 connected</translation>
    </message>
    <message>
        <source>broker %1 lost: %2; readings are kept until it is back</source>
        <translation>broker %1 lost: %2; readings are kept until it is back</translation>
    </message>
    <message>
        <source>broker %1 cannot be reached: %2; readings are kept until it can</source>
        <translation>broker %1 cannot be reached: %2; readings are kept until it can</translation>
    </message>
    <message>
        <source>line %1 open on %2</source>
        <translation>line %1 open on %2</translation>
    </message>
    <message>
        <source>line %1 cannot be opened: %2; tried again every second</source>
        <translation>line %1 cannot be opened: %2; tried again every second</translation>
    </message>
    <message>
        <source>line %1 lost: %2</source>
        <translation>line %1 lost: %2</translation>
    </message>
    <message>
        <source>sensor %1 online</source>
        <translation>sensor %1 online</translation>
    </message>
    <message>
        <source>sensor %1 offline: no answer to %2 polls in a row</source>
        <translation>sensor %1 offline: no answer to %2 polls in a row</translation>
    </message>
    <message>
        <source>a reading could not be stored: %1</source>
        <translation>a reading could not be stored: %1</translation>
    </message>
    <message>
        <source>readings are stored again</source>
        <translation>readings are stored again</translation>
    </message>
    <message>
        <source>the configuration was not read again: %1; the running one stays</source>
        <translation>the configuration was not read again: %1; the running one stays</translation>
    </message>
    <message>
        <source>the broker cannot be reached: %1</source>
        <translation>the broker cannot be reached: %1</translation>
    </message>
    <message>
        <source>configuration read again: %1 lines added, %2 changed, %3 removed</source>
        <translation>configuration read again: %1 lines added, %2 changed, %3 removed</translation>
    </message>
    <message>
        <source>state_directory changed: the queue stays in %1 until the next start</source>
        <translation>state_directory changed: the queue stays in %1 until the next start</translation>
    </message>
</context>
<context>
    <name>StationConfig</name>
    <message>
        <source>cannot read it: %1</source>
        <translation>cannot read it: %1</translation>
    </message>
    <message>
        <source>larger than 4 MiB</source>
        <translation>larger than 4 MiB</translation>
    </message>
    <message>
        <source>not YAML: %1</source>
        <translation>not YAML: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>%1 must be a map of keys, not %2</source>
        <translation>%1 must be a map of keys, not %2</translation>
    </message>
    <message>
        <source>a key of %1 must be a plain name</source>
        <translation>a key of %1 must be a plain name</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is given twice in %2</source>
        <translation>&quot;%1&quot; is given twice in %2</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot; in %2</source>
        <translation>unknown key &quot;%1&quot; in %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a value, not %2</source>
        <translation>&quot;%1&quot; must be a value, not %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must not be empty</source>
        <translation>&quot;%1&quot; must not be empty</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a NUL character</source>
        <translation>&quot;%1&quot; holds a NUL character</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a whole number from %2 to %3, not &quot;%4&quot;</source>
        <translation>&quot;%1&quot; must be a whole number from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>&quot;%1&quot; must be a number from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be true or false, not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be true or false, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is longer than 64 characters</source>
        <translation>&quot;%1&quot; is longer than 64 characters</translation>
    </message>
    <message>
        <source>&quot;%1&quot; may hold only letters, digits, - and _, not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; may hold only letters, digits, - and _, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (an IPv6 address in brackets), not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be host:port (an IPv6 address in brackets), not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (one colon before the port), not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be host:port (one colon before the port), not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (no host), not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be host:port (no host), not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (the port a number from 1 to 65535), not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be host:port (the port a number from 1 to 65535), not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a topic without + or #, empty levels or a / at either end, not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be a topic without + or #, empty levels or a / at either end, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an absolute path, not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be an absolute path, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;tls&quot; needs both cert_file and key_file, or neither</source>
        <translation>&quot;tls&quot; needs both cert_file and key_file, or neither</translation>
    </message>
    <message>
        <source>a password is not kept in this file: give password_file, a file only the service&apos;s user may read</source>
        <translation>a password is not kept in this file: give password_file, a file only the service&apos;s user may read</translation>
    </message>
    <message>
        <source>&quot;password_file&quot; needs a username</source>
        <translation>&quot;password_file&quot; needs a username</translation>
    </message>
    <message>
        <source>each of &quot;stations&quot; must be a station or a range</source>
        <translation>each of &quot;stations&quot; must be a station or a range</translation>
    </message>
    <message>
        <source>&quot;stations&quot;: &quot;%1&quot; is neither a station (1 to 247) nor a range A-B</source>
        <translation>&quot;stations&quot;: &quot;%1&quot; is neither a station (1 to 247) nor a range A-B</translation>
    </message>
    <message>
        <source>&quot;stations&quot;: the range &quot;%1&quot; runs downwards</source>
        <translation>&quot;stations&quot;: the range &quot;%1&quot; runs downwards</translation>
    </message>
    <message>
        <source>&quot;stations&quot;: station %1 is listed twice</source>
        <translation>&quot;stations&quot;: station %1 is listed twice</translation>
    </message>
    <message>
        <source>&quot;lines&quot; must be a list of lines</source>
        <translation>&quot;lines&quot; must be a list of lines</translation>
    </message>
    <message>
        <source>a line needs a name</source>
        <translation>a line needs a name</translation>
    </message>
    <message>
        <source>line &quot;%1&quot; needs either device (a serial device) or tcp (host:port)</source>
        <translation>line &quot;%1&quot; needs either device (a serial device) or tcp (host:port)</translation>
    </message>
    <message>
        <source>line &quot;%1&quot; needs stations, as &quot;1-8&quot;</source>
        <translation>line &quot;%1&quot; needs stations, as &quot;1-8&quot;</translation>
    </message>
    <message>
        <source>two lines are named &quot;%1&quot;</source>
        <translation>two lines are named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>two lines use %1</source>
        <translation>two lines use %1</translation>
    </message>
    <message>
        <source>the file needs a name for the station</source>
        <translation>the file needs a name for the station</translation>
    </message>
    <message>
        <source>the file needs lines</source>
        <translation>the file needs lines</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an IP address and port, such as 127.0.0.1:%2, not a name</source>
        <translation>&quot;%1&quot; must be an IP address and port, such as 127.0.0.1:%2, not a name</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs listen (host:port)</source>
        <translation>&quot;%1&quot; needs listen (host:port)</translation>
    </message>
    <message>
        <source>&quot;allow&quot; lists networks such as 192.168.1.0/24</source>
        <translation>&quot;allow&quot; lists networks such as 192.168.1.0/24</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no network (such as 192.168.1.0/24 or fd00::/8)</source>
        <translation>&quot;%1&quot; is no network (such as 192.168.1.0/24 or fd00::/8)</translation>
    </message>
    <message>
        <source>&quot;url&quot; must be InfluxDB&apos;s address, such as http://127.0.0.1:8086 (no user or password in it), not &quot;%1&quot;</source>
        <translation>&quot;url&quot; must be InfluxDB&apos;s address, such as http://127.0.0.1:8086 (no user or password in it), not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;influxdb&quot; needs url</source>
        <translation>&quot;influxdb&quot; needs url</translation>
    </message>
    <message>
        <source>&quot;influxdb&quot; has a password_file but no username</source>
        <translation>&quot;influxdb&quot; has a password_file but no username</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>the file</translation>
    </message>
    <message>
        <source>a line</source>
        <translation>a line</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>a map</source>
        <translation>a map</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>a list</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>a value</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be host:port (a host name or address), not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; must be host:port (a host name or address), not &quot;%2&quot;</translation>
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
    <message>
        <source>线路统计…</source>
        <translation>Line statistics…</translation>
    </message>
</context>
<context>
    <name>window::LogControl</name>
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
    <name>window::StatsWindow</name>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>线路统计</source>
        <translation>Line statistics</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Answered</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Time-outs</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>CRC errors</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>Exceptions</translation>
    </message>
    <message>
        <source>其他站号应答</source>
        <translation>Other station</translation>
    </message>
    <message>
        <source>回波</source>
        <translation>Echoes</translation>
    </message>
    <message>
        <source>响应时间中位数</source>
        <translation>Median response time</translation>
    </message>
    <message>
        <source>响应时间99%分位</source>
        <translation>99th percentile</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>window::TrendWindow</name>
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
        <source>继续</source>
        <translation>Resume</translation>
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
<context>
    <name>window::assistant::AsFoundPage</name>
    <message>
        <source>标定前的参数</source>
        <translation>Registers as found</translation>
    </message>
    <message>
        <source>先读出标定会改变的寄存器，记作标定前的值。</source>
        <translation>The registers the calibration changes are read first and kept as found.</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>标定前</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>重新读取</source>
        <translation>Read again</translation>
    </message>
    <message>
        <source>正在读取……</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>已读出 %1 个寄存器。</source>
        <translation>%1 registers read.</translation>
    </message>
    <message>
        <source>读取失败：</source>
        <translation>Reading failed: </translation>
    </message>
</context>
<context>
    <name>window::assistant::AsLeftPage</name>
    <message>
        <source>标定后复测</source>
        <translation>Check as left</translation>
    </message>
    <message>
        <source>把探头依次放回参考点，读数稳定后按&quot;采集&quot;：记下标定后的读数、误差和判定。</source>
        <translation>Put the probe back into each reference; once the reading is stable, &quot;Capture&quot; takes the reading as left, its error and the verdict.</translation>
    </message>
    <message>
        <source>点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>参考值</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>标定前读数</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>误差</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>标定后读数</source>
        <translation>As left</translation>
    </message>
    <message>
        <source>允差</source>
        <translation>The tolerance</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>保存PDF报告</source>
        <translation>Save PDF report</translation>
    </message>
    <message>
        <source>报告：</source>
        <translation>Report:</translation>
    </message>
    <message>
        <source>写入未完成：不复测。</source>
        <translation>The writes did not finish: nothing to check as left.</translation>
    </message>
    <message>
        <source>第%1点：把探头放入参考 %2 %3（第 %4 个，共 %5 个）</source>
        <translation>Point %1: the probe into the reference %2 %3 (%4 of %5)</translation>
    </message>
    <message>
        <source>原始值：-</source>
        <translation>Raw value: -</translation>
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
        <source>未判定</source>
        <translation>Not judged</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>Low point</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>High point</translation>
    </message>
    <message>
        <source>结论：%1</source>
        <translation>Verdict: %1</translation>
    </message>
    <message>
        <source>结论：未给出允差，不作判定。</source>
        <translation>Verdict: no tolerance given, nothing judged.</translation>
    </message>
    <message>
        <source>报告已保存：%1</source>
        <translation>Report saved: %1</translation>
    </message>
    <message>
        <source>报告无法保存：%1</source>
        <translation>The report could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>window::assistant::AssistantDialog</name>
    <message>
        <source>标定向导</source>
        <translation>Calibration assistant</translation>
    </message>
    <message>
        <source>下一步 &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>&lt; 上一步</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>window::assistant::CourseState</name>
    <message>
        <source>无法打开标定记录 %1：%2</source>
        <translation>cannot open the record %1: %2</translation>
    </message>
    <message>
        <source>无法写入标定记录 %1：%2</source>
        <translation>cannot write the record %1: %2</translation>
    </message>
    <message>
        <source>已应答</source>
        <translation>answered</translation>
    </message>
    <message>
        <source>异常应答 %1</source>
        <translation>exception %1</translation>
    </message>
    <message>
        <source>%1 次均无应答</source>
        <translation>no answer in %1 attempts</translation>
    </message>
    <message>
        <source>CRC 错误</source>
        <translation>bad CRC</translation>
    </message>
    <message>
        <source>应答格式不符</source>
        <translation>an answer that does not fit</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>the port is gone</translation>
    </message>
    <message>
        <source>已中断</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>寄存器%1：%2</source>
        <translation>Register %1: %2</translation>
    </message>
    <message>
        <source>寄存器%1写入 %2，读回 %3，写入已停止</source>
        <translation>Register %1 was written %2 and reads back %3; the writes stopped there</translation>
    </message>
    <message>
        <source>寄存器%1的新值无法写入，未写入任何值</source>
        <translation>The new value of register %1 cannot be written; nothing was written</translation>
    </message>
</context>
<context>
    <name>window::assistant::PointsPage</name>
    <message>
        <source>标定点</source>
        <translation>Calibration points</translation>
    </message>
    <message>
        <source>把探头放入参考介质，输入参考值，等读数稳定后按&quot;采集&quot;。点表中的一点可以重新采集。</source>
        <translation>Place the probe in the reference, type the reference value and press &quot;Capture&quot; once the reading is stable. Click a point in the table to take it again.</translation>
    </message>
    <message>
        <source>点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>参考值</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>平均值</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>波动</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>读数次数</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>标定前读数</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>参考值：</source>
        <translation>Reference:</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>参考仪器的校准有效期已过（%1）：请先确认参考仪器。</source>
        <translation>The reference instrument&apos;s calibration was due on %1: check the reference instrument first.</translation>
    </message>
    <message>
        <source>低温点</source>
        <translation>Low point</translation>
    </message>
    <message>
        <source>高温点</source>
        <translation>High point</translation>
    </message>
    <message>
        <source>电阻 (Ω)</source>
        <translation>resistance (Ω)</translation>
    </message>
    <message>
        <source>水分 (%)</source>
        <translation>moisture (%)</translation>
    </message>
    <message>
        <source>第%1点</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <source>%1：参考%2</source>
        <translation>%1: reference %2</translation>
    </message>
    <message>
        <source>原始值：-</source>
        <translation>Raw value: -</translation>
    </message>
    <message>
        <source>注意：第%1点的原始值 %2 与第%3点的 %4 相差不超过波动上限 %5，探头是否已放入新的参考？</source>
        <translation>Note: the raw value %2 of point %1 lies within the bound %5 of point %3 (%4). Is the probe in the new reference?</translation>
    </message>
    <message>
        <source>所有点已采集。可以点表中的一点重新采集，或按&quot;下一步&quot;计算。</source>
        <translation>Every point is captured. Click a point to take it again, or press &quot;Next&quot; to compute.</translation>
    </message>
</context>
<context>
    <name>window::assistant::ReadingPage</name>
    <message>
        <source>原始值：%1</source>
        <translation>Raw value: %1</translation>
    </message>
    <message>
        <source>，读数 %1 %</source>
        <translation>, reading %1 %</translation>
    </message>
    <message>
        <source>，读数 %1 ℃</source>
        <translation>, reading %1 ℃</translation>
    </message>
    <message>
        <source>等待读数……</source>
        <translation>Waiting for readings…</translation>
    </message>
    <message>
        <source>稳定：最近 %1 个读数的波动 %2，平均 %3</source>
        <translation>Stable: readings %1, highest minus lowest %2, mean %3</translation>
    </message>
    <message>
        <source>未稳定：最近 %1 个读数的波动 %2（需要至少 %3 个读数，波动不超过 %4）</source>
        <translation>Not stable yet: readings %1 of at least %3, highest minus lowest %2 of at most %4</translation>
    </message>
</context>
<context>
    <name>window::assistant::ResultsPage</name>
    <message>
        <source>计算结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>与主窗口的&quot;计算&quot;按钮相同的计算。左边是标定前的值，右边是新值。</source>
        <translation>Computed as the main window&apos;s calculate buttons compute. As found on the left, the new values on the right.</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>标定前</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>New</translation>
    </message>
    <message>
        <source>差值</source>
        <translation>Difference</translation>
    </message>
</context>
<context>
    <name>window::assistant::SetupPage</name>
    <message>
        <source>标定项目与记录</source>
        <translation>Calibration and record</translation>
    </message>
    <message>
        <source>选择标定项目，填写探头、参考仪器和环境。只有按下&quot;写入&quot;才会写传感器。</source>
        <translation>Choose the calibration, and name the probe, the reference instrument and the conditions. Nothing is written to the sensor before &quot;Write&quot;.</translation>
    </message>
    <message>
        <source>标定项目</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>土壤水分曲线（六点）</source>
        <translation>Moisture curve (six points)</translation>
    </message>
    <message>
        <source>PT100 温度（两点）</source>
        <translation>PT100 temperature (two points)</translation>
    </message>
    <message>
        <source>稳定判据</source>
        <translation>When a reading is stable</translation>
    </message>
    <message>
        <source>稳定后自动采集</source>
        <translation>Capture on its own once stable</translation>
    </message>
    <message>
        <source>读数间隔：</source>
        <translation>Reading interval:</translation>
    </message>
    <message>
        <source>最少读数 N：</source>
        <translation>Readings at least (N):</translation>
    </message>
    <message>
        <source>时间窗 T：</source>
        <translation>Over the last (T):</translation>
    </message>
    <message>
        <source>波动上限（原始值）：</source>
        <translation>Largest spread (raw units):</translation>
    </message>
    <message>
        <source>参考仪器的校准有效期已过（%1）。</source>
        <translation>The reference instrument&apos;s calibration was due on %1.</translation>
    </message>
    <message>
        <source>探头与工单</source>
        <translation>Probe and job</translation>
    </message>
    <message>
        <source>探头序列号：</source>
        <translation>Probe serial:</translation>
    </message>
    <message>
        <source>探头位号：</source>
        <translation>Probe tag:</translation>
    </message>
    <message>
        <source>现场/位置：</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>客户/工单号：</source>
        <translation>Customer / job:</translation>
    </message>
    <message>
        <source>参考仪器</source>
        <translation>Reference instrument</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial:</translation>
    </message>
    <message>
        <source>证书编号：</source>
        <translation>Certificate:</translation>
    </message>
    <message>
        <source>校准有效期至：</source>
        <translation>Calibration due:</translation>
    </message>
    <message>
        <source>操作员、环境与判定</source>
        <translation>Operator, conditions and verdict</translation>
    </message>
    <message>
        <source>% 或 ℃，空：不判定</source>
        <translation>% or ℃; empty: no verdict</translation>
    </message>
    <message>
        <source>每个点</source>
        <translation>Every point</translation>
    </message>
    <message>
        <source>首末两点</source>
        <translation>First and last point</translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>环境温度：</source>
        <translation>Ambient temperature:</translation>
    </message>
    <message>
        <source>相对湿度：</source>
        <translation>Relative humidity:</translation>
    </message>
    <message>
        <source>允差（±）：</source>
        <translation>Tolerance (±):</translation>
    </message>
    <message>
        <source>标定后复测：</source>
        <translation>Check as left at:</translation>
    </message>
    <message>
        <source>记录与报告</source>
        <translation>Record and report</translation>
    </message>
    <message>
        <source>记录文件：</source>
        <translation>Record file:</translation>
    </message>
    <message>
        <source>报告语言：</source>
        <translation>Report language:</translation>
    </message>
    <message>
        <source>校准有效期不是日期 YYYY-MM-DD：%1</source>
        <translation>The calibration due date is no date YYYY-MM-DD: %1</translation>
    </message>
    <message>
        <source>环境温度</source>
        <translation>The ambient temperature</translation>
    </message>
    <message>
        <source>相对湿度</source>
        <translation>The relative humidity</translation>
    </message>
    <message>
        <source>允差</source>
        <translation>The tolerance</translation>
    </message>
    <message>
        <source>%1不是数：%2</source>
        <translation>%1 is no number: %2</translation>
    </message>
</context>
<context>
    <name>window::assistant::WritePage</name>
    <message>
        <source>写入与验证</source>
        <translation>Write and verify</translation>
    </message>
    <message>
        <source>按&quot;写入&quot;把新值写入传感器，每个值写后读回比较；然后显示标定后的读数。</source>
        <translation>&quot;Write&quot; writes the new values to the sensor, each read back and compared, then shows the reading after calibration.</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>读回</source>
        <translation>Read back</translation>
    </message>
    <message>
        <source>正在写入……</source>
        <translation>Writing…</translation>
    </message>
    <message>
        <source>未写入传感器。</source>
        <translation>Nothing was written to the sensor.</translation>
    </message>
    <message>
        <source>全部写入并读回一致。</source>
        <translation>Every value written and read back the same.</translation>
    </message>
    <message>
        <source>标定后读数（%1 次平均）：水分 %2 %，温度 %3 ℃，原始值 %4</source>
        <translation>Reading after calibration (mean of %1): moisture %2 %, temperature %3 ℃, raw value %4</translation>
    </message>
    <message>
        <source>标定后读数：水分 %1 %，温度 %2 ℃</source>
        <translation>Reading after calibration: moisture %1 %, temperature %2 ℃</translation>
    </message>
    <message>
        <source>失败：</source>
        <translation>Failed: </translation>
    </message>
</context>
<context>
    <name>window::linetext</name>
    <message>
        <source>串口适配器会送回它发出的每个字节（回显）：回显已略去，只显示应答。</source>
        <translation>The serial adapter sends back every byte it sends (an echo): the echo is left out, only the answer is shown.</translation>
    </message>
    <message>
        <source>设备已断开，这是 %1 的最后一次应答</source>
        <translation>The device is gone; this is its last answer, of %1</translation>
    </message>
    <message>
        <source>没有使用该串口的权限：串口设备属于用户组 %1。请管理员执行
sudo usermod -aG %1 %2
然后重新登录。</source>
        <translation>No permission for the port: the device belongs to group %1. An administrator runs
sudo usermod -aG %1 %2
and you log in again.</translation>
    </message>
    <message>
        <source>串口正被另一个程序使用：请关闭该程序，然后重新选择串口。</source>
        <translation>Another program uses the port: close it, then choose the port again.</translation>
    </message>
    <message>
        <source>串口正被 %1 使用：请关闭它，然后重新选择串口。</source>
        <translation>%1 uses the port: close it, then choose the port again.</translation>
    </message>
    <message>
        <source>找不到该串口设备：请插上串口适配器，然后重新选择串口。</source>
        <translation>No such device: plug the adapter in, then choose the port again.</translation>
    </message>
    <message>
        <source>锁文件 %1 是一个已不存在的进程留下的：管理员可以删除它（sudo rm %1），然后重新选择串口。</source>
        <translation>The lock file %1 was left by a process that is gone: an administrator can remove it (sudo rm %1), then choose the port again.</translation>
    </message>
    <message>
        <source>没有选择串口：请在列表中选择适配器的串口。</source>
        <translation>No port is chosen: choose your adapter&apos;s port in the list.</translation>
    </message>
    <message>
        <source>这台计算机上没有串口设备：请插上串口适配器。</source>
        <translation>This computer has no serial device: plug in the adapter.</translation>
    </message>
    <message>
        <source>现有的串口：%1</source>
        <extracomment>Followed by the serial ports, &quot;COM1 (/dev/ttyUSB0), COM2 (/dev/ttyS1)&quot;</extracomment>
        <translation>The ports present: %1</translation>
    </message>
    <message>
        <source>网络线路连不上：请确认站点服务或设备服务器正在运行，主机和端口无误。线路一旦应答，窗口就会重新连接。</source>
        <translation>The network line does not answer: check that the station or device server runs and that host and port are right. The window reconnects as soon as the line answers.</translation>
    </message>
</context>
</TS>
