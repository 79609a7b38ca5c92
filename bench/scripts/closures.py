# Making closures over upvalues and calling them.
def make_counter(start):
    n = start
    def count(step):
        nonlocal n
        n = n + step
        return n
    return count

def main():
    total = 0
    for i in range(1, 300001):
        c = make_counter(i)
        c(1)
        total = total + c(2)
    return total
