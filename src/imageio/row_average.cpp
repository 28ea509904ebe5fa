/*
 * Scales a picture down by area averaging while its rows arrive. shares() maps each source column
 * and row to the result cells it overlaps, with the fraction it covers. addRow() folds one row
 * into per-pixel colour sums and weights, and result() divides them out. Rows must come top to
 * bottom, and rows past the source height are ignored.
 */
#include "imageio/row_average.h"

#include <algorithm>
#include <cmath>

namespace varnel {

RowAverage::RowAverage(QSize source, QSize target)
    : source_(source),
      target_(target),
      columns_(shares(source.width(), target.width())),
      rows_(shares(source.height(), target.height())),
      line_(static_cast<std::size_t>(target.width()) * 4),
      sums_(static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height()) *
            3),
      weights_(static_cast<std::size_t>(target.width()) *
               static_cast<std::size_t>(target.height())) {}

// Source index i covers [i * scale, (i + 1) * scale) in cells; with 3 indices over 2 cells, scale
// 2/3, index 0 gives cell 0 weight 2/3, index 1 gives both 1/3, index 2 gives cell 1 2/3, so each
// cell's weights add to 1.
std::vector<std::vector<RowAverage::Share>> RowAverage::shares(int count, int cells) {
    // A count of zero or less yields no entries, and the loop never runs.
    std::vector<std::vector<Share>> all(static_cast<std::size_t>(std::max(count, 0)));
    const double scale = static_cast<double>(cells) / count;
    for (int i = 0; i < count; ++i) {
        const double from = i * scale;
        const double to = (i + 1) * scale;
        for (int cell = static_cast<int>(from); cell < cells && cell < to; ++cell) {
            const double weight = std::min(to, cell + 1.0) - std::max(from, double(cell));
            if (weight > 0) {
                all[static_cast<std::size_t>(i)].push_back({cell, weight});
            }
        }
    }
    return all;
}

void RowAverage::addRow(const uchar* rgba) {
    if (row_ >= source_.height()) {
        return;
    }
    std::fill(line_.begin(), line_.end(), 0.0);
    for (int x = 0; x < source_.width(); ++x) {
        const uchar* p = rgba + static_cast<std::size_t>(x) * 4;
        const double alpha = p[3] / 255.0;
        // Blends onto white: at alpha 0 a channel becomes 255 whatever its colour.
        const double paper = 255.0 * (1.0 - alpha);
        for (const Share& share : columns_[static_cast<std::size_t>(x)]) {
            double* cell = &line_[static_cast<std::size_t>(share.cell) * 4];
            for (int c = 0; c < 3; ++c) {
                cell[c] += share.weight * (p[c] * alpha + paper);
            }
            cell[3] += share.weight;
        }
    }
    // The finished row's columns are spread over the result rows this source row covers, and
    // weights_ takes the product of row and column shares.
    for (const Share& share : rows_[static_cast<std::size_t>(row_)]) {
        for (int x = 0; x < target_.width(); ++x) {
            const std::size_t at =
                static_cast<std::size_t>(share.cell) * static_cast<std::size_t>(target_.width()) +
                static_cast<std::size_t>(x);
            const double* cell = &line_[static_cast<std::size_t>(x) * 4];
            for (int c = 0; c < 3; ++c) {
                sums_[at * 3 + static_cast<std::size_t>(c)] += share.weight * cell[c];
            }
            weights_[at] += share.weight * cell[3];
        }
    }
    ++row_;
}

QImage RowAverage::result() const {
    QImage image(target_, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    for (int y = 0; y < target_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < target_.width(); ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.width()) +
                static_cast<std::size_t>(x);
            const double weight = weights_[at];
            auto level = [&](int c) {
                // A cell that no source pixel reached stays white.
                if (weight <= 0) {
                    return 255;
                }
                return std::clamp(static_cast<int>(std::lround(
                                      sums_[at * 3 + static_cast<std::size_t>(c)] / weight)),
                                  0, 255);
            };
            line[x] = qRgb(level(0), level(1), level(2));
        }
    }
    return image;
}

}  // namespace varnel
