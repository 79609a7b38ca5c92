# String building: pieces joined at once, and step by step.
def main():
    parts = []
    for i in range(1, 200001):
        parts.append("item" + str(i))
    joined = ",".join(parts)
    s = ""
    for i in range(20000):
        s = s + "x"
    upper = ("abc" * 100000).upper()
    return len(joined) + len(s) + len(upper)
