#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An independent Modbus RTU slave for the command line's tests: pymodbus's serial server on the
device given, holding registers 0 to 29 from address 1 with the values the test expects.

usage: pymodbus_slave.py DEVICE
"""
import logging
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartSerialServer
from pymodbus.transaction import ModbusRtuFramer

# Registers 0 and 1: moisture 25.0 %, temperature 18.5; 2 to 23 the sensor's design
# configuration; 24 to 29 raw values.
REGISTERS = [250, 185,
             1000, 0, 65535, 0, 1000, 1, 0, 0, 0, 168, 268, 322, 384, 394,
             0, 217, 342, 400, 934, 1000, 19617, 8688,
             1161, 0, 0, 331, 329, 330]


def main():
    logging.basicConfig(level=logging.ERROR)
    block = ModbusSequentialDataBlock(0, REGISTERS)
    slave = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves={1: slave}, single=False)
    StartSerialServer(context=context, framer=ModbusRtuFramer, port=sys.argv[1],
                      baudrate=9600, timeout=0.005)


if __name__ == "__main__":
    main()
