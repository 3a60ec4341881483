import java.awt.Color;
import java.awt.Dimension;
import java.awt.Polygon;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Rectangle2D;
import java.awt.geom.RoundRectangle2D;
import java.io.File;
import org.freehep.graphicsio.swf.SWFGraphics2D;

// One frame of four filled shapes, no lines: a square, a circle, a triangle and a rounded bar,
// each in a colour of its own.
public class ShapesMovie {
    public static void main(String[] args) throws Exception {
        SWFGraphics2D g = new SWFGraphics2D(new File(args[0]), new Dimension(320, 240));
        g.startExport();
        g.setColor(new Color(0x33, 0x66, 0xCC));
        g.fill(new Rectangle2D.Double(20, 20, 100, 100));
        g.setColor(new Color(0xCC, 0x33, 0x33));
        g.fill(new Ellipse2D.Double(180, 20, 110, 110));
        g.setColor(new Color(0x22, 0x99, 0x44));
        g.fill(new Polygon(new int[] {40, 140, 90}, new int[] {220, 220, 140}, 3));
        g.setColor(new Color(0xEE, 0xAA, 0x11));
        g.fill(new RoundRectangle2D.Double(170, 160, 130, 50, 30, 30));
        g.endExport();
    }
}
