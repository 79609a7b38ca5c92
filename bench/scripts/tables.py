# Table insert and lookup: a list and string keys.
def main():
    t = []
    for i in range(1, 500001):
        t.append(i)
    total = 0
    for i in range(500000):
        total = total + t[i]
    h = {}
    for i in range(1, 100001):
        h["key" + str(i)] = i
    for i in range(1, 100001):
        total = total + h["key" + str(i)]
    return total
