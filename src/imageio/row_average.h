#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace varnel {

// Brings a picture down to a smaller size as its rows come, one at a time, without holding it:
// each pixel of the result is the average of the part of the picture it covers, on white paper
// where the picture is transparent.
class RowAverage {
  public:
    // source: the picture's size; target: the result's, no larger in either direction.
    RowAverage(QSize source, QSize target);

    // The next row, source.width() pixels of 8-bit RGBA (not premultiplied).
    void addRow(const uchar* rgba);

    // The result as RGB32, once every row was given.
    QImage result() const;

  private:
    struct Share {
        int cell;
        double weight;
    };
    // The cells of the result that source index i of `count` covers, with their shares.
    static std::vector<std::vector<Share>> shares(int count, int cells);

    QSize source_;
    QSize target_;
    int row_ = 0;
    std::vector<std::vector<Share>> columns_;
    std::vector<std::vector<Share>> rows_;
    std::vector<double> line_;  // one row's colours per result column
    std::vector<double> sums_;  // colours per result pixel
    std::vector<double> weights_;
};

}  // namespace varnel
