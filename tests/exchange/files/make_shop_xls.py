#!/usr/bin/python3
# Writes shop.xls, the old-format workbook the outside-database tests read: run once with
# python3-xlwt installed, and commit its output beside it.
import datetime
import os
import xlwt

book = xlwt.Workbook(encoding="utf-8")
stock = book.add_sheet("Stock")
for c, name in enumerate(["Name", "Price", "Since", "At", "Sold"]):
    stock.write(0, c, name)
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
time = xlwt.easyxf(num_format_str="hh:mm:ss")
stock.write(1, 0, "Lamp \"Luna\" & <shade>")
stock.write(1, 1, 1234.5)
stock.write(1, 2, datetime.date(2024, 3, 15), date)
stock.write(1, 3, datetime.time(13, 45, 30), time)
stock.write(1, 4, True)
stock.write(2, 0, "Grüße")
stock.write(2, 1, 7)
stock.write(2, 4, False)
people = book.add_sheet("people")
for r, row in enumerate([("name", "age"), ("Ann", 31), ("Bob", 40)]):
    for c, value in enumerate(row):
        people.write(r, c, value)
notes = book.add_sheet("Notes")
notes.write(0, 0, "Line")
notes.write(1, 0, "first")
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "shop.xls"))
