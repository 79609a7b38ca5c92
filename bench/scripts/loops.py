# Numeric loops and arithmetic.
def main():
    total = 0
    for i in range(1, 3000001):
        total = total + i * 2 - i / 4
    j, count = 0, 0
    while j < 1000000:
        j = j + 1
        if j > 500000:
            count = count + 1
    return total + count
