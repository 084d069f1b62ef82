#include "PxlibCompare.h"

#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <climits>
#include <cstring>

#include "ParadoxTable.h"

using gamedb::FieldType;
namespace fs = std::filesystem;

// Every field of every record as both readers see it.
void CompareWithPxlib(const fs::path& path) {
  SCOPED_TRACE(path.filename().string());
  const gamedb::ParadoxTable ours(path);
  pxdoc_t* doc = PX_new();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(PX_open_file(doc, path.c_str()), 0);
  const auto& fields = ours.Header().fields;
  ASSERT_EQ(PX_get_num_fields(doc), int(fields.size()));
  ASSERT_EQ(PX_get_num_records(doc), int(ours.Records().size()));
  for (size_t f = 0; f < fields.size(); ++f) {
    const pxfield_t* pf = PX_get_field(doc, int(f));
    EXPECT_EQ(pf->px_fname, fields[f].name);
    EXPECT_EQ(uint8_t(pf->px_ftype), uint8_t(fields[f].type));
  }
  for (size_t r = 0; r < ours.Records().size(); ++r) {
    pxval_t** values = PX_retrieve_record(doc, int(r));
    ASSERT_NE(values, nullptr) << r;
    for (size_t f = 0; f < fields.size(); ++f) {
      const pxval_t* v = values[f];
      const gamedb::Value& mine = ours.Records()[r][f];
      SCOPED_TRACE("record " + std::to_string(r) + " field " + fields[f].name);
      if (mine.null && !v->isnull) {
        // pxlib flags NULL only for some types; for 4-byte integers it gives the value the
        // zeros would stand for, which the format keeps out of range for that reason.
        if (fields[f].width == 4) {
          EXPECT_EQ(v->value.lval, INT32_MIN);
        }
        EXPECT_TRUE(fields[f].width == 4 || fields[f].width == 8 || fields[f].width == 17);
      } else {
        EXPECT_EQ(bool(v->isnull), mine.null);
      }
      if (!v->isnull && !mine.null) {
        switch (fields[f].type) {
          case FieldType::Alpha:
            EXPECT_EQ(std::string(v->value.str.val, strnlen(v->value.str.val, v->value.str.len)),
                      mine.text);
            break;
          case FieldType::Bytes:
            EXPECT_EQ(std::string(v->value.str.val, v->value.str.len), mine.text);
            break;
          case FieldType::Bcd: {
            // pxlib ends a value without decimal places with a point: "12.".
            std::string theirs = v->value.str.val;
            if (fields[f].size == 0 && theirs.ends_with('.')) theirs.pop_back();
            // pxlib shows decimal places past the number's digits as characters; the number
            // is what comes before them.
            const size_t cut = theirs.find_first_not_of("-0123456789.");
            if (cut != std::string::npos && cut > theirs.find('.')) {
              theirs.erase(cut);
              while (theirs.ends_with('0')) theirs.pop_back();
              if (theirs.ends_with('.')) theirs.pop_back();
            }
            EXPECT_EQ(theirs, mine.text);
            break;
          }
          case FieldType::Memo:
          case FieldType::FormattedMemo:
          case FieldType::Blob:
          case FieldType::Ole:
          case FieldType::Graphic:
            break;
          case FieldType::Number:
          case FieldType::Currency:
          case FieldType::Timestamp:
            EXPECT_EQ(v->value.dval, mine.real);
            break;
          default:
            EXPECT_EQ(v->value.lval, mine.integer);
        }
      }
      if (v->type != pxfLogical && v->type != pxfShort && v->type != pxfLong &&
          v->type != pxfAutoInc && v->type != pxfDate && v->type != pxfTime &&
          v->type != pxfNumber && v->type != pxfCurrency && v->type != pxfTimestamp) {
        if (v->value.str.val) doc->free(doc, v->value.str.val);
      }
      doc->free(doc, values[f]);
    }
    doc->free(doc, values);
  }
  PX_close(doc);
  PX_delete(doc);
}

void FreePxRecord(pxdoc_t* doc, pxval_t** values, int fields) {
  for (int f = 0; f < fields; ++f) {
    if (values[f]->type == pxfAlpha && values[f]->value.str.val) {
      doc->free(doc, values[f]->value.str.val);
    }
    doc->free(doc, values[f]);
  }
  doc->free(doc, values);
}
