// The partner register's documents in the image bank and its logo, with the support
// database's shared register of logos.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QFile>

namespace {

const QString CampoLogo = QStringLiteral("LOGO");

} // namespace

QString TCadastro_CliFor::ChaveDocumentos(qint64 codigo)
{
    return QStringLiteral("FORNEC") + QString::number(codigo);
}

void TCadastro_CliFor::PageControl1Change(int pagina)
{
    const int anterior = PaginaAtual;
    PaginaAtual = pagina;
    if (anterior == PaginaArquivoDigital && pagina != PaginaArquivoDigital) {
        // Documents added or removed on the page count for the indicator from now on.
        atualizaIndicador();
        emit fechaDocumentos();
        // The images database stays detached while nobody looks at documents; the next use
        // attaches it again.
        if (TransImagens)
            TransImagens->database().disconnect();
    }
    if (pagina == PaginaArquivoDigital)
        m_imagensFalhou = false;
    recarregaPagina();
}

void TCadastro_CliFor::recarregaPagina()
{
    AbreListasPagina();
    switch (PaginaAtual) {
    case PaginaArquivoDigital:
        atualizaDocumentos();
        break;
    case PaginaLancamentos:
        CarregaTitulos();
        break;
    case PaginaEntradasNF:
        EntradasShow();
        break;
    case PaginaAReceber:
        w_ClienteExit();
        break;
    default:
        break;
    }
}

void TCadastro_CliFor::DataSourceDataChange()
{
    if (Fornec.isEditing())
        return;
    // Each page shows the partner on screen. The indicator stands beside the partner on every
    // page, so it follows every partner shown.
    if (PaginaAtual != PaginaArquivoDigital && !m_imagensFalhou) {
        try {
            atualizaIndicador();
        } catch (const DbError &) {
            // An images database that does not answer must not slow or stop the browsing of
            // partners: the indicator stays off until the page is opened, which reports it.
            m_imagensFalhou = true;
            TemImagemVinculada = false;
            emit mudou();
        }
    }
    recarregaPagina();
}

void TCadastro_CliFor::atualizaDocumentos()
{
    const qint64 codigo = CodigoAtual();
    if (codigo != 0)
        emit mostraDocumentos(ChaveDocumentos(codigo));
    atualizaIndicador();
}

void TCadastro_CliFor::atualizaIndicador()
{
    const qint64 codigo = CodigoAtual();
    bool tem = false;
    if (codigo != 0 && TransImagens) {
        Query q(*TransImagens);
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM IMAGENS WHERE TIPO = :TIPO"));
        q.setParam(QStringLiteral("TIPO"), ChaveDocumentos(codigo));
        q.open();
        tem = !q.eof();
    }
    if (tem != TemImagemVinculada) {
        TemImagemVinculada = tem;
        emit mudou();
    }
}

void TCadastro_CliFor::CheckBox1Click(bool marcado)
{
    VisualizaImagens = marcado;
    emit mudou();
}

void TCadastro_CliFor::editaParceiro()
{
    if (!Fornec.active() || (Fornec.isEmpty() && !Fornec.isEditing()))
        throw SilentAbort();
    if (Fornec.isEditing())
        return;
    Fornec.edit();
    Fornec.fieldByName("A_CODIGO1").setValue(usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt()));
}

QByteArray TCadastro_CliFor::Logo() const
{
    if (!Fornec.active() || (Fornec.isEmpty() && !Fornec.isEditing()))
        return {};
    return Fornec.fieldByName(CampoLogo).asBytes();
}

void TCadastro_CliFor::Imagem1DblClick(const QString &arquivo)
{
    const QString nome = arquivo.isEmpty()
                             ? Prompter::current().openFileName(QString(), QStringLiteral("Bitmaps (*.BMP *.bmp)"))
                             : arquivo;
    if (nome.isEmpty())
        return;
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Não foi possível ler o arquivo ") + nome);
    const QByteArray dados = f.readAll();
    editaParceiro();
    Fornec.fieldByName(CampoLogo).setValue(dados);
    emit mudou();
}

void TCadastro_CliFor::ColaLogo(const QByteArray &figura)
{
    if (figura.isEmpty())
        return;
    editaParceiro();
    Fornec.fieldByName(CampoLogo).setValue(figura);
    emit mudou();
}

void TCadastro_CliFor::RecortaLogo()
{
    if (Logo().isEmpty())
        return;
    editaParceiro();
    Fornec.fieldByName(CampoLogo).clear();
    emit mudou();
}

void TCadastro_CliFor::BotaoDrenaImagemClick()
{
    if (!CadastroSuporte || !Fornec.active() || (Fornec.isEmpty() && !Fornec.isEditing()))
        return;
    const QString cnpj = Fornec.fieldByName("CGC").asString().trimmed();
    if (cnpj.isEmpty())
        return;
    Dataset &suporte = *CadastroSuporte;
    suporte.close();
    suporte.setParam(QStringLiteral("CNPJ"), cnpj);
    suporte.open();
    const QByteArray logo = Logo();
    if (logo.isEmpty()) {
        if (suporte.isEmpty())
            return;
        const QByteArray doServidor = suporte.fieldByName(CampoLogo).asBytes();
        if (doServidor.isEmpty())
            return;
        editaParceiro();
        Fornec.fieldByName(CampoLogo).setValue(doServidor);
        emit mudou();
        return;
    }
    if (!suporte.isEmpty())
        return;
    suporte.append();
    suporte.fieldByName("CNPJ").setAsString(cnpj);
    suporte.fieldByName("NOME").setValue(Fornec.fieldByName("NOME").value());
    suporte.fieldByName(CampoLogo).setValue(logo);
    suporte.post();
}
