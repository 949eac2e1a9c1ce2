"""Reads an export back with readers that share nothing with the app.

    read_export.py csv FILE        -> the records, as csv.reader reads them
    read_export.py xlsx FILE       -> sheet names, cells, fonts and widths
    read_export.py mail EML DIR    -> each attachment's name and media type;
                                      its bytes are written into DIR

Prints one JSON document.
"""
import csv
import email
import email.policy
import json
import os
import sys


def read_csv(path):
    with open(path, 'rb') as raw:
        data = raw.read()
    with open(path, newline='', encoding='utf-8') as text:
        records = list(csv.reader(text))
    return {'records': records, 'bom': data.startswith(b'\xef\xbb\xbf'),
            'endsWithLF': data.endswith(b'\n'), 'hasCR': b'\r\n' in data}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        rows.append([{'value': cell.value, 'type': cell.data_type,
                      'bold': bool(cell.font.b), 'font': cell.font.name} for cell in row])
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items()}
    return {'sheets': book.sheetnames, 'rows': rows, 'widths': widths,
            'maxRow': sheet.max_row}


def read_mail(path, folder):
    with open(path, 'rb') as raw:
        message = email.message_from_binary_file(raw, policy=email.policy.default)
    parts = []
    for part in message.iter_attachments():
        name = part.get_filename()
        payload = part.get_payload(decode=True)
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(payload)
        parts.append({'name': name, 'type': part.get_content_type(), 'size': len(payload)})
    return {'subject': str(message['subject']), 'attachments': parts}


if __name__ == '__main__':
    mode = sys.argv[1]
    if mode == 'csv':
        result = read_csv(sys.argv[2])
    elif mode == 'xlsx':
        result = read_xlsx(sys.argv[2])
    else:
        result = read_mail(sys.argv[2], sys.argv[3])
    json.dump(result, sys.stdout)
