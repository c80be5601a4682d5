/*
 * Checks that LeArquivoBytes returns a file's content byte for byte, empty files included, and
 * throws DataError when the file does not exist.
 */
#include "core/FuncoesArquivo.h"

#include "data/DbError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LeArquivoBytes, LeOArquivoInteiro)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QByteArray conteudo;
    // The bytes run through 0 to 255 again and again, so zeros and line ends are among them and a
    // text-mode read would show.
    for (int i = 0; i < 3000; ++i)
        conteudo.append(char(i % 256));
    const struct {
        QString nome;
        QByteArray bytes;
    } casos[] = {
        {pasta.filePath(QStringLiteral("vazio.bin")), {}},
        {pasta.filePath(QStringLiteral("bloco.bin")), conteudo.left(1024)},
        {pasta.filePath(QStringLiteral("grande.bin")), conteudo},
    };
    for (const auto &c : casos) {
        QFile f(c.nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the buffer; without it the read below could find a short file.
        f.close();
        EXPECT_EQ(LeArquivoBytes(c.nome), c.bytes);
    }
}

TEST(LeArquivoBytes, ArquivoAusenteEErro)
{
    QTemporaryDir pasta;
    EXPECT_THROW(LeArquivoBytes(pasta.filePath(QStringLiteral("nao-existe.bin"))), DataError);
}

} // namespace
