#pragma once
// The selected rows of a column block as the control shows them, and writing
// new rows back each into its own line as one undo step.

#include <string>
#include <string_view>
#include <vector>

class TCodeEdit;

class TColumnBlock {
public:
    // The rows of the selection: each row of a rectangle, or each line of a
    // stream selection (a last line the selection only reaches the start of
    // is left out). Views stay valid until the text changes.
    explicit TColumnBlock(TCodeEdit *edit);

    bool IsEmpty() const { return rows_.empty(); }
    const std::vector<std::string_view> &Texts() const { return texts_; }
    // Puts texts[i] in place of row i; a row that starts past the end of its
    // line is padded with spaces up to its column. Nothing happens when all
    // rows stay as they are.
    void Replace(const std::vector<std::string> &texts);

    struct TRow {
        long start = 0;
        long end = 0;
        long startVirtual = 0; // columns past the line end where the row starts
    };
    // Byte positions of the rows in the control, top to bottom.
    const std::vector<TRow> &Rows() const { return rows_; }

private:

    TCodeEdit *edit_;
    bool rectangle_ = false;
    std::vector<TRow> rows_;
    std::vector<std::string_view> texts_;
};
