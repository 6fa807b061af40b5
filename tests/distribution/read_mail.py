#!/usr/bin/python3
# Reads a message file with Python's own e-mail parser and prints what a mail
# program would see, one "key=value" line each, the attachment compared with
# the file it was made from. With --stream the attachment is decoded line by
# line instead (for files too large to parse whole).
import base64
import email
import email.policy
import hashlib
import sys


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def parsed(path, source):
    with open(path, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    parts = []
    text = None
    for part in message.iter_parts():
        if part.get_content_maintype() == "text":
            text = part.get_content()
            continue
        payload = part.get_payload(decode=True)
        parts.append({
            "filename": part.get_filename(),
            "type": part.get_content_type(),
            "size": len(payload),
            "same": hashlib.sha256(payload).hexdigest() == sha256_of(source),
        })
    fields = {
        "subject": str(message["subject"]),
        "date": str(message["date"]),
        "unsent": str(message["x-unsent"]),
        "multipart": message.is_multipart(),
        "defects": len(message.defects) + sum(len(p.defects) for p in message.walk()),
        "text": (text or "").rstrip("\r\n"),
        "attachments": len(parts),
    }
    if parts:
        fields.update(parts[0])
    return fields


def streamed(path, source):
    digest = hashlib.sha256()
    size = 0
    with open(path, "rb") as f:
        state = "headers"
        for line in f:
            if state == "headers":
                if line.startswith(b"Content-Disposition: attachment"):
                    state = "attachment-headers"
            elif state == "attachment-headers":
                if line in (b"\r\n", b"\n"):
                    state = "body"
            elif state == "body":
                if line.startswith(b"--"):
                    break
                chunk = base64.b64decode(line.strip(), validate=True)
                digest.update(chunk)
                size += len(chunk)
    return {"size": size, "same": digest.hexdigest() == sha256_of(source)}


if __name__ == "__main__":
    if sys.argv[1] == "--stream":
        result = streamed(sys.argv[2], sys.argv[3])
    else:
        result = parsed(sys.argv[1], sys.argv[2])
    for key, value in result.items():
        print(f"{key}={value}")
