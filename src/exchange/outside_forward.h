#pragma once
// A table of the outside layer that reads its rows forward only (a spreadsheet's sheet, an
// Access table, an ODBC result): a move back or to the last row starts over from the first.
#include "exchange/outside_db.h"

#include <algorithm>

class ForwardTable : public OutsideTable {
public:
    bool MoveFirst() override
    {
        if (!Restart())
            return false;
        index_ = -1;
        eof_ = false;
        return MoveNext();
    }

    bool MoveNext() override
    {
        if (eof_)
            return true;
        OutsideError e;
        if (Fetch(cells_, e)) {
            ++index_;
            known_ = std::max(known_, index_ + 1);
            return true;
        }
        // Past the end: the rows seen are all there are.
        eof_ = true;
        cells_.clear();
        known_ = std::max(known_, index_ + 1);
        ++index_;
        if (e.Number != 0)
            return Fail(e.Number, e.Description);
        return true;
    }

    bool Move(int64_t rows) override
    {
        const int64_t target = index_ + rows;
        if (rows < 0 || eof_) {
            if (!MoveFirst())
                return false;
            if (target < 0) {
                eof_ = true;
                cells_.clear();
                return true;
            }
        }
        while (!eof_ && index_ < target)
            if (!MoveNext())
                return false;
        return true;
    }

    // The last row is kept as it is passed; a move from it starts over.
    bool MoveLast() override
    {
        if (!MoveFirst())
            return false;
        std::vector<OutsideCell> last;
        int64_t lastIndex = -1;
        while (!eof_) {
            last = cells_;
            lastIndex = index_;
            if (!MoveNext())
                return false;
        }
        if (lastIndex >= 0) {
            cells_ = std::move(last);
            index_ = lastIndex;
            eof_ = false;
        }
        return true;
    }

    bool Eof() const override { return eof_; }
    int64_t RecordCount() const override { return known_; }
    OutsideCell Cell(int column) const override
    {
        if (eof_ || column < 0 || column >= static_cast<int>(cells_.size()))
            return std::nullopt;
        return cells_[static_cast<size_t>(column)];
    }

protected:
    // Back before the first row; false with the error set.
    virtual bool Restart() = 0;
    // The next row's cells; false at the end, with error set when the rest cannot be read.
    virtual bool Fetch(std::vector<OutsideCell>& cells, OutsideError& error) = 0;

    std::vector<OutsideCell> cells_;
    int64_t index_ = -1;
    bool eof_ = true;

private:
    int64_t known_ = 0;
};
